#pragma once

#include "settings/Errors.h"
#include "sitedb/ProgressGauge.h"
#include "ui/QtProgressGauge.h"
