#include <mferror.h>
