#!/usr/bin/env bash
# A short seeded run of the damage campaign (damage_campaign.bash) on a
# model of 2,000 nodes: no damaged word may end in a system error, a crash,
# another exit code, exit code 0 with changed output from a word that is not
# plain data, or get the damaged file written to. The full campaign, 2,000
# cases on 20,000 nodes, is run by hand:
#   bash tests/damage_campaign.bash build/belmokar build/tests/model_words
exec bash "$(dirname "$0")/damage_campaign.bash" "$1" "${MODEL_WORDS:?}" 40 7 2000 2
