// The whole window layer in one include.
#pragma once

#include "vcl/vcl_buttons.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_keys.h"
#include "vcl/vcl_speedbutton.h"
#include "vcl/vcl_spinedit.h"
#include "vcl/vcl_timer.h"
#include "vcl/vcl_wheel.h"
