// The framework's test fixture (an app manager booted over a temporary assets folder), built
// into this test program too.
#include "kelto/core/kelto_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
