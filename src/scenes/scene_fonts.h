// The fonts the title and configuration screens make the first time they are
// shown and keep for the rest of the run.
#pragma once

int TitleFont();
int ConfigMenuFont();
// Forgets both handles: for a new kit session, whose fonts start afresh.
void ForgetSceneFonts();
