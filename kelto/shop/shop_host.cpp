#include "kelto/shop/shop_host.h"

namespace KeltoKit::Shop {

namespace {
// The one app of the process, like the app manager's own single instance.
ShopHost* s_current = nullptr;
}  // namespace

ShopHost* ShopHost::current() { return s_current; }

void ShopHost::install(ShopHost* host) { s_current = host; }

void ShopHost::uninstall(const ShopHost* host) {
  if (s_current == host) s_current = nullptr;
}

}  // namespace KeltoKit::Shop
