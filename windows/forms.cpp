// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/forms.h"

TFRMPlay* FRMPlay = nullptr;
TFRMEditor* FRMEditor = nullptr;
TFRMExtraInfos* FRMExtraInfos = nullptr;
TFRMAbout* FRMAbout = nullptr;
