// Saves that fail part way (a file size limit at every length, a full device) leave the earlier
// file as it was; a save keeps the permission bits of the file it replaces and writes through a
// symbolic link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "wsparcie.h"

namespace {

const std::string wczesniejszy = "earlier\n";

// The builder's catalogue, loaded from its file, ready to be saved again.
struct Katalog : Rejestry_testowe {
  Katalog() {
    tablica.Nadaj_mape_klas(&mapa);
    Wczytaj_tekst(tablica, plik);
  }
  const std::string plik = Czytaj_plik(Dane("proba1.txt"));
  Mapa_bibl mapa{zasoby, pozycje, rezerwacje};
  Tablica_obiektow tablica;
};

// Runs cialo in a child process and returns its exit status (-1 when it did not exit).
template <class Cialo>
int W_procesie_potomnym(Cialo cialo) {
  const pid_t pid = fork();
  if (pid == 0) _exit(cialo());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OgraniczenieRozmiaruTest, ASaveCutShortAtAnyLengthKeepsTheEarlierFile) {
  Katalog katalog;
  const rlim_t rozmiar = katalog.plik.size();
  Folder_tymczasowy folder;
  const std::string cel = folder / "proba1.txt";
  for (rlim_t limit = 0; limit <= rozmiar; ++limit) {
    Zapisz_plik(cel, wczesniejszy);
    const int wynik = W_procesie_potomnym([&] {
      // As both programs do at start; that they do, with the signal at its default disposition
      // before, is tested from outside them (zapis_programow_test).
      signal(SIGXFSZ, SIG_IGN);
      const rlimit ograniczenie = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &ograniczenie);
      if (katalog.tablica.Zapisz(cel.c_str())) return 1;
      // The reason is the write error itself (2 when it is not).
      return std::string(katalog.tablica.Podaj_przyczyne()) == "File too large" ? 0 : 2;
    });
    const bool miesci_sie = limit == rozmiar;
    ASSERT_EQ(wynik, miesci_sie ? 1 : 0) << "limit " << limit;
    ASSERT_EQ(Czytaj_plik(cel), miesci_sie ? katalog.plik : wczesniejszy) << "limit " << limit;
    ASSERT_EQ(folder.Zawartosc(), "proba1.txt") << "limit " << limit;
  }
}

TEST(PelneUrzadzenieTest, ASaveToAFullDeviceKeepsTheEarlierFile) {
  Katalog katalog;
  Folder_tymczasowy folder;
  // In a mount namespace of its own, the child mounts a small file system, fills it and saves.
  // 2: the namespace or the mount is not allowed here.
  const int wynik = W_procesie_potomnym([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.Sciezka().c_str(), "tmpfs", 0, "size=16k") != 0) {
      return 2;
    }
    const std::string cel = folder / "proba1.txt";
    Zapisz_plik(cel, wczesniejszy);
    const int wypelnienie = open((folder / "wypelnienie").c_str(), O_WRONLY | O_CREAT, 0600);
    const char blok[512] = {};
    while (write(wypelnienie, blok, sizeof blok) > 0) {
    }
    close(wypelnienie);
    if (katalog.tablica.Zapisz(cel.c_str()) != 0) return 3;
    if (std::string(katalog.tablica.Podaj_przyczyne()) != "No space left on device") return 4;
    if (Czytaj_plik(cel) != wczesniejszy) return 5;
    if (folder.Zawartosc() != "proba1.txt wypelnienie") return 6;
    return 0;
  });
  if (wynik == 2) GTEST_SKIP() << "mount namespaces are not available to this user";
  EXPECT_EQ(wynik, 0) << "1: no failure; 3: saved; 4: another reason; 5: file changed; 6: left a file";
}

// Runs cialo in a child process as the user nobody (when this process is root) and returns its
// exit status, or -2 when the user cannot be changed here.
template <class Cialo>
int Jako_nobody(Cialo cialo) {
  return W_procesie_potomnym([&] {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(uid_nobody) != 0 || setuid(uid_nobody) != 0)) {
      return 2;
    }
    return cialo();
  });
}

TEST(PrawaDostepuTest, AReplacedFileKeepsItsBitsAndOneTheUserMayNotWriteIsRefused) {
  struct Przypadek {
    mode_t prawa;
    bool zapisany;
  };
  const Przypadek przypadki[] = {{0600, true}, {0640, true}, {0200, true}, {0444, false}, {0400, false}};
  Katalog katalog;
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    const std::string cel = folder / "proba1.txt";
    Zapisz_plik(cel, wczesniejszy);
    chmod(cel.c_str(), c.prawa);
    if (geteuid() == 0) {
      chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
      chown(cel.c_str(), uid_nobody, uid_nobody);
    }
    // 0: as expected; 1: saved though it may not be written; 3: refused with another reason.
    const int wynik = Jako_nobody([&] {
      const int zapisany = katalog.tablica.Zapisz(cel.c_str());
      if (zapisany != c.zapisany) return 1;
      if (!zapisany && std::string(katalog.tablica.Podaj_przyczyne()) != "Permission denied") return 3;
      return 0;
    });
    if (wynik == 2) GTEST_SKIP() << "cannot run as the user nobody here";
    ASSERT_EQ(wynik, 0) << std::oct << c.prawa;
    struct stat st;
    ASSERT_EQ(stat(cel.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.prawa) << std::oct << c.prawa;
    chmod(cel.c_str(), 0600);
    EXPECT_EQ(Czytaj_plik(cel), c.zapisany ? katalog.plik : wczesniejszy) << std::oct << c.prawa;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << std::oct << c.prawa;
  }
}

TEST(PrawaDostepuTest, RootKeepsRootsRightToReplaceAReadOnlyFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root has the right";
  Katalog katalog;
  Folder_tymczasowy folder;
  const std::string cel = folder / "proba1.txt";
  Zapisz_plik(cel, wczesniejszy);
  chmod(cel.c_str(), 0444);
  ASSERT_EQ(katalog.tablica.Zapisz(cel.c_str()), 1) << katalog.tablica.Podaj_przyczyne();
  struct stat st;
  ASSERT_EQ(stat(cel.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(Czytaj_plik(cel), katalog.plik);
}

TEST(PrawaDostepuTest, ANewFileTakesTheUsualBitsLessTheUmask) {
  Katalog katalog;
  Folder_tymczasowy folder;
  const mode_t dawna = umask(027);
  const int wynik = katalog.tablica.Zapisz((folder / "proba1.txt").c_str());
  umask(dawna);
  ASSERT_EQ(wynik, 1);
  struct stat st;
  ASSERT_EQ(stat((folder / "proba1.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(DowiazanieTest, ASaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
  Katalog katalog;
  Folder_tymczasowy folder;
  mkdir((folder / "gdzie").c_str(), 0700);
  Zapisz_plik(folder / "gdzie/plik.txt", wczesniejszy);
  ASSERT_EQ(symlink("gdzie/plik.txt", (folder / "proba1.txt").c_str()), 0);
  ASSERT_EQ(katalog.tablica.Zapisz((folder / "proba1.txt").c_str()), 1);
  struct stat st;
  ASSERT_EQ(lstat((folder / "proba1.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Czytaj_plik(folder / "gdzie/plik.txt"), katalog.plik);
  EXPECT_EQ(folder.Zawartosc(), "gdzie proba1.txt");
}

TEST(DowiazanieTest, ALinkThatPointsNowhereIsNotWritten) {
  Katalog katalog;
  Folder_tymczasowy folder;
  ASSERT_EQ(symlink("brak/plik.txt", (folder / "proba1.txt").c_str()), 0);
  EXPECT_EQ(katalog.tablica.Zapisz((folder / "proba1.txt").c_str()), 0);
  EXPECT_STREQ(katalog.tablica.Podaj_przyczyne(), "No such file or directory");
  EXPECT_EQ(folder.Zawartosc(), "proba1.txt");
}

}  // namespace
