#pragma once

// The unit of the customer card and the opening screens.
#include "server/TAcilisEkran.h"
#include "server/TAcilisEkranlariki.h"
#include "server/TMobilCariBilgisi.h"
