// "ATE ParaFeatures Suite": paragraph features.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATEParaFeaturesSuite "ATE ParaFeatures Suite"
enum {
  kATEParaFeaturesSuiteVersion = 101,
};

#ifdef __cplusplus
}
#endif
