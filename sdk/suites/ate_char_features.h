// "ATE CharFeatures Suite": character features.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATECharFeaturesSuite "ATE CharFeatures Suite"
enum {
  kATECharFeaturesSuiteVersion = 101,
};

#ifdef __cplusplus
}
#endif
