#pragma once
// Form bodies of type application/x-www-form-urlencoded.
#include <string>

#include "kelto/net/web_request.h"

namespace KeltoKit::Utils {

// "name=value" pairs joined by "&", in the given order; letters, digits and "-._~" stay, a space
// becomes "+", every other byte "%XX".
std::string encodeForm(const FormFields& fields);

}  // namespace KeltoKit::Utils
