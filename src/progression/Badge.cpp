#include "progression/Badge.h"

void Badge::SetMaterial(int) {}
