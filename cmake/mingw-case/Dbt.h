#include <dbt.h>
