#pragma once
// The models that are the merge rule and nothing more: the player record, the guild's numbered
// records, the guild record and the battle record of the last reply.

#include "models/model_base.h"

// The player's own record: playerId, name, level, vip, avatar, guildId, one field per generic
// currency and whatever else the server sends.
class Player final : public ModelBase {
public:
    Player() : ModelBase(1) {}
};

// Numbered records of the player's guild (GuildExRecord).
class GuildExInfo final : public ModelBase {
public:
    GuildExInfo() : ModelBase(2) {}
};

// The player's guild record.
class GuildInfo final : public ModelBase {
public:
    GuildInfo() : ModelBase(1) {}
};

// Made from the reply entry "battle"; replaced by the next one.
class Battle final : public ModelBase {
public:
    Battle() : ModelBase(1) {}
};
