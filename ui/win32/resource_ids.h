/* SPDX-License-Identifier: MIT */
/* Resource identifiers shared by the window code and the executable's .rc
   (plain preprocessor lines so the resource compiler reads them too). */
#pragma once

/* The application icon: the window's, the task bar's and Explorer's. */
#define LUDRIN_IDI_APP 1
