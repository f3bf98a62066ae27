#include <functiondiscoverykeys_devpkey.h>
