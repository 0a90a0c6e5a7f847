// The depth of a graph is bounded by memory, not by the C stack: a chain of 32,000 objects, each
// registering the next, is registered, saved and loaded by a process started with a 256 KiB
// stack (prlimit --stack, from outside, signals at their defaults).
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "wsparcie.h"

namespace {

Wynik_programu Uruchom_lancuch(const Folder_tymczasowy& folder, const std::string& argument = "") {
  Opcje_uruchomienia opcje;
  opcje.przed = {"prlimit", "--stack=262144"};
  if (!argument.empty()) {
    // The program and its argument: Uruchom puts the program last.
    opcje.przed.push_back(KATALOG_LANCUCH);
    return Uruchom(argument, folder.Sciezka(), opcje);
  }
  return Uruchom(KATALOG_LANCUCH, folder.Sciezka(), opcje);
}

TEST(LancuchTest, AChainOfThirtyTwoThousandObjectsIsRegisteredSavedAndLoadedOnASmallStack) {
  Folder_tymczasowy folder;
  // The limit is in force: a recursion as deep as the chain dies under it.
  const Wynik_programu rekurencja = Uruchom_lancuch(folder, "rekurencja");
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_NE(rekurencja.bledy.find("stack-overflow"), std::string::npos)
      << rekurencja.bledy;  // its runtime's report
#else
  EXPECT_EQ(rekurencja.status, 128 + SIGSEGV) << rekurencja.bledy;
#endif
  const Wynik_programu wynik = Uruchom_lancuch(folder);
  EXPECT_EQ(wynik.status, 0) << wynik.bledy;
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(folder.Zawartosc(), "lancuch.txt lancuch2.txt");
}

}  // namespace
