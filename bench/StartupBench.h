#pragma once

// Ends the private X server of the start-up benchmarks, if one was started.
void StopStartupServer();
