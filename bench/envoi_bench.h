#pragma once

// Commits per batch of the last push benchmarked, for the report after the runs.
double commitsParLotMesures();
