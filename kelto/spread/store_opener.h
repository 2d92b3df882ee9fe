#pragma once
// Opening a promoted app's store page. Addresses come from the network, so only three kinds
// open and none goes through a shell: http and https addresses go to the host's "openURL" (the
// desktop host hands the address, as one argument, to the desktop's URL opener), market
// addresses are printed (no store app exists on the desktop), anything else is refused.
#include <string_view>

namespace KeltoKit::Spread {

enum class StoreAddressKind { WEB, MARKET, REFUSED };

// By scheme, in any case: "http://", "https://", "market:"; an address holding a control
// character or a space is refused whatever its scheme.
StoreAddressKind ClassifyStoreAddress(std::string_view address);

// Opens or prints `address` as its kind says; false, with one log line, when it is refused or
// there is no host to open it.
bool OpenStoreAddress(std::string_view address);

}  // namespace KeltoKit::Spread
