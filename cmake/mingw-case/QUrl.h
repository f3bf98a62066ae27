#include <QtCore/qurl.h>
