#include "kelto/register.h"

#include "engine/reflection.h"

namespace KeltoKit {

void registerComponents() {}

}  // namespace KeltoKit
