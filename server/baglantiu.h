#pragma once

// The unit of the login record, the order footer and the order counters.
#include "server/TSiparisDipAyrinti.h"
#include "server/TSonucBilgisi.h"
#include "server/TTusSonuclari.h"
