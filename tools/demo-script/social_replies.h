#pragma once
// The social part of the demo: the chat the demo player finds at login (world lines, one typed
// with a colour code, server, guild and private lines), the replies of the chat requests and the
// social drive.

#include "base/value.h"

namespace demo {

// Adds the world chat to the login data's account members and the server, guild and private
// chat records to its store (serverExInfo 1, guildExInfo 6, modules 43), and the followed
// players and fans (modules 17).
void addSocialLogin(const Value& loginData);

// The replies of "chat/sendChat" (refused with code 5 for the text "spam", accepted otherwise),
// "friend/getPlayerInfo" and "friend/search" (Ann's card, whoever is asked for), "friend/watch"
// and "friend/unWatch", the follows screen's lists (following, recommendation, hot list), its
// news ("replayList/getList" of type 5, joined to the replay lists' choice) and
// "chat/shareReplay".
void addSocialReplies(const Value& actions);

// The mailbox's replies: "mail/getMailList" with text mails unread and read (one subject of 28
// bytes, one of three-byte characters), item mails in states 0, 1, 2 and 3, and the five other
// mail requests (the take-all's reward 2000 silver).
void addMailReplies(const Value& actions);

// The rankings' replies: every list of the menu (the final boards as three lists of 16, the demo
// player third on board 2; a disbanded guild on the guild lists) and "zan/zan".
void addRankReplies(const Value& actions);

// From the city: the strip into the chat screen, a message typed and sent on the world tab, the
// private tab, and the close; then the follows button through the four tabs, a follow from the
// recommendation, an ignored follow notice and the hot list into a card with an unfollow and a
// follow, and the close.
Value socialDrive();

// From the city: the mail button, the gift mail taken, the rest taken all and the read mails
// deleted, the close; the notice button, the gift notice claimed, the close; the rank button,
// the power board, the ranked arena list, a like, the close.
Value mailDrive();

}  // namespace demo
