#pragma once
// Registers the scene types of this folder: PrizeCenterManager with its PrizeConfig records.
// Idempotent; registers the currency folder's types first.

namespace reward {

void RegisterPrizeComponents();

}  // namespace reward
