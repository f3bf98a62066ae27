#include <mfreadwrite.h>
