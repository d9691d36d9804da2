#include "platform/Gauge.h"
#include "sitedb/Text.h"
#include "ui/Window.h"

#include <QWidget>
