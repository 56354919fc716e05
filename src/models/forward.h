#pragma once
// Forward declarations of the models library.

class ModelBase;
class Player;
class Items;
class Card;
class Cards;
class Modules;
class ServerExInfo;
class GuildExInfo;
class GuildInfo;
class Account;
class Battle;
class Messages;
