#include <mfidl.h>
