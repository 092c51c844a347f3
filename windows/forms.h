// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The child forms that exist right now, one of each at the most. The frame sets each pointer
// when it creates the form and clears it when the form is destroyed; windows read them only to
// reach a form that is open (the frame's own pointer, FRMMain, is in app/fmain.h).

class TFRMPlay;
class TFRMEditor;
class TFRMExtraInfos;
class TFRMAbout;
extern TFRMPlay* FRMPlay;
extern TFRMEditor* FRMEditor;
extern TFRMExtraInfos* FRMExtraInfos;
extern TFRMAbout* FRMAbout;
