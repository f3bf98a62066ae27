#include <wmcodecdsp.h>
