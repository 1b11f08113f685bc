// AdsManager1: an empty process-wide component, kept for scenes that carry it.
#pragma once

#include "core/Singleton.h"

class AdsManager1 : public Singleton<AdsManager1> {};
