#pragma once
// Solar radiation of a settlement.
