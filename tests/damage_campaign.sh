#!/usr/bin/env bash
# A short seeded run of the damage campaign (damage_campaign.bash) on a
# model of 2,000 nodes: no damaged word may end in a system error, a crash
# or another exit code, or get the damaged file written to. Damaged words
# inside element, load and property records that still give exit code 0
# with changed output are not all caught yet: printed, not failed. The full
# campaign, 2,000 cases on 20,000 nodes, is run by hand:
#   bash tests/damage_campaign.bash build/belmokar build/tests/model_words
TOLERATE=exit-0-changed exec bash "$(dirname "$0")/damage_campaign.bash" "$1" "${MODEL_WORDS:?}" 40 7 2000 2
