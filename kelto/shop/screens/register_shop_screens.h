#pragma once
// Registers the shop screens' components under the names the screen templates use.
namespace KeltoKit::Shop {

void registerShopScreens();

}  // namespace KeltoKit::Shop
