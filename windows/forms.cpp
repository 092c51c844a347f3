#include "windows/forms.h"

TFRMPlay* FRMPlay = nullptr;
TFRMEditor* FRMEditor = nullptr;
TFRMExtraInfos* FRMExtraInfos = nullptr;
TFRMAbout* FRMAbout = nullptr;
