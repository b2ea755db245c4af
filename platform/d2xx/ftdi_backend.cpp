// Real FTDI interfaces through libftdi1, with FTDI's default vendor and product ids.
#include <ftdi.h>

#include <climits>

#include "d2xx/backends.h"
#include "d2xx/ftdi_status.h"

namespace d2xx {

namespace {

// One libftdi1 context, released with it.
class Context {
 public:
  Context() : rc_(ftdi_init(&ctx_)) {}
  ~Context() {
    FreeList();
    ftdi_deinit(&ctx_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The status of the set-up; FT_DEVICE_NOT_FOUND when the machine has no usable USB.
  FT_STATUS InitStatus() const { return FtdiStatus(FtdiCall::Init, rc_); }
  ftdi_context* get() { return &ctx_; }

  // Lists the FTDI devices on the bus; `count` is their number.
  FT_STATUS FindAll(int& count) {
    count = 0;
    FreeList();
    int rc = ftdi_usb_find_all(&ctx_, &list_, 0, 0);
    if (rc < 0) return FtdiStatus(FtdiCall::FindAll, rc);
    count = rc;
    return FT_OK;
  }

  void FreeList() {
    if (list_ != nullptr) ftdi_list_free(&list_);
  }

  // Device `index` of the last FindAll, nullptr past its end.
  libusb_device* At(int index) const {
    ftdi_device_list* entry = list_;
    for (int i = 0; entry != nullptr && i < index; ++i) entry = entry->next;
    return entry != nullptr ? entry->dev : nullptr;
  }

 private:
  ftdi_context ctx_{};
  int rc_;
  ftdi_device_list* list_ = nullptr;
};

int ClampToInt(ULONG value) { return value > static_cast<ULONG>(INT_MAX) ? INT_MAX : static_cast<int>(value); }

class FtdiDevice : public Device {
 public:
  explicit FtdiDevice(std::unique_ptr<Context> context) : context_(std::move(context)) {}
  ~FtdiDevice() override { Close(); }

  // Releasing the interface lets the kernel serial driver take the device back.
  FT_STATUS Close() override {
    if (closed_) return FT_OK;
    closed_ = true;
    return FtdiStatus(FtdiCall::Close, ftdi_usb_close(ctx()));
  }
  FT_STATUS Reset() override { return FtdiStatus(FtdiCall::Reset, ftdi_usb_reset(ctx())); }
  FT_STATUS SetTimeouts(ULONG readMs, ULONG writeMs) override {
    // Without these a lost device holds a write for libftdi's default of 5 s.
    ctx()->usb_read_timeout = ClampToInt(readMs);
    ctx()->usb_write_timeout = ClampToInt(writeMs);
    return FT_OK;
  }
  // A real request to the device, so an unplugged interface fails here.
  FT_STATUS QueueStatus(DWORD& rxBytes) override {
    rxBytes = 0;
    unsigned short modem = 0;
    int rc = ftdi_poll_modem_status(ctx(), &modem);
    if (rc < 0) return FtdiStatus(FtdiCall::PollModemStatus, rc);
    rxBytes = ctx()->readbuffer_remaining;
    return FT_OK;
  }
  FT_STATUS Write(const void* data, DWORD size, DWORD& written) override {
    written = 0;
    if (size > static_cast<DWORD>(INT_MAX)) return FT_INVALID_PARAMETER;
    int rc = ftdi_write_data(ctx(), static_cast<const unsigned char*>(data), static_cast<int>(size));
    if (rc < 0) return FtdiStatus(FtdiCall::WriteData, rc);
    written = static_cast<DWORD>(rc);
    return written == size ? FT_OK : FT_IO_ERROR;  // a short write lost part of the frame
  }

 private:
  ftdi_context* ctx() { return context_->get(); }

  std::unique_ptr<Context> context_;
  bool closed_ = false;
};

}  // namespace

FT_STATUS FtdiBackend::Count(DWORD& count) {
  count = 0;
  Context context;
  if (FT_STATUS st = context.InitStatus(); st != FT_OK) return st == FT_DEVICE_NOT_FOUND ? FT_OK : st;
  int n = 0;
  FT_STATUS st = context.FindAll(n);
  count = static_cast<DWORD>(n);
  return st;
}

FT_STATUS FtdiBackend::Text(DWORD index, bool serial, std::string& text) {
  Context context;
  if (FT_STATUS st = context.InitStatus(); st != FT_OK) return st;
  int n = 0;
  if (FT_STATUS st = context.FindAll(n); st != FT_OK) return st;
  if (index >= static_cast<DWORD>(n)) return FT_DEVICE_NOT_FOUND;
  char buffer[FT_LIST_TEXT_MAX] = {};
  int rc = ftdi_usb_get_strings(context.get(), context.At(static_cast<int>(index)), nullptr, 0,
                                serial ? nullptr : buffer, serial ? 0 : FT_LIST_TEXT_MAX,
                                serial ? buffer : nullptr, serial ? FT_LIST_TEXT_MAX : 0);
  if (rc < 0) return FtdiStatus(FtdiCall::GetStrings, rc);
  buffer[FT_LIST_TEXT_MAX - 1] = '\0';
  text.assign(buffer);
  return FT_OK;
}

FT_STATUS FtdiBackend::Open(int index, std::unique_ptr<Device>& device) {
  if (index < 0) return FT_DEVICE_NOT_FOUND;
  auto context = std::make_unique<Context>();
  if (FT_STATUS st = context->InitStatus(); st != FT_OK) return st;
  int n = 0;
  if (FT_STATUS st = context->FindAll(n); st != FT_OK) return st;
  if (index >= n) return FT_DEVICE_NOT_FOUND;
  // Detach the kernel serial driver for as long as the device is open, and give it back on close.
  context->get()->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
  int rc = ftdi_usb_open_dev(context->get(), context->At(index));
  context->FreeList();
  if (rc < 0) return FtdiStatus(FtdiCall::OpenDev, rc);
  device = std::make_unique<FtdiDevice>(std::move(context));
  return FT_OK;
}

}  // namespace d2xx
