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
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's frames are larger and its runtime needs a stack of its own";
#endif
  Folder_tymczasowy folder;
  // The limit is in force: a recursion as deep as the chain dies under it.
  EXPECT_EQ(Uruchom_lancuch(folder, "rekurencja").status, 128 + SIGSEGV);
  const Wynik_programu wynik = Uruchom_lancuch(folder);
  EXPECT_EQ(wynik.status, 0) << wynik.bledy;
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(folder.Zawartosc(), "lancuch.txt lancuch2.txt");
}

}  // namespace
