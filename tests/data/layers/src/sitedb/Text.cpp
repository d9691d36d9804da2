#include "sitedb/Text.h"

#include <QString>
#include <string>
