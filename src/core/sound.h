// The sound manager: sound effects and BGM by key, volumes and the BGM fade.
#pragma once

void InitSound();
void UpdateSound();
