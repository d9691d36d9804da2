#include "settings/Ini.h"

  #  include "ui/Window.h"
