// The whole window layer in one include.
#pragma once

#include "vcl_buttons.h"
#include "vcl_dialogs.h"
#include "vcl_guard.h"
#include "vcl_keys.h"
#include "vcl_speedbutton.h"
#include "vcl_spinedit.h"
#include "vcl_timer.h"
#include "vcl_wheel.h"
