// Saves that fail part way (a file size limit at every length, a full device) leave the earlier
// file as it was; a save keeps the permission bits of the file it replaces, and its owner and
// group where the user may give them, writes through a symbolic link, takes a target name of
// any valid length, names the folder when the folder is the cause of a failure, and does all of
// it on the named path too, where /proc is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "katalog_testowy.h"
#include "m_bibl.h"
#include "potomny.h"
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


TEST(PrawaDostepuTest, BothPathsGiveTheBitsOfTheReplacedFileOrOfTheUmask) {
  struct Przypadek {
    const char* nazwa;
    int istnieje;  // the target exists with the bits przed
    mode_t przed, maska, po;
  };
  // Set-user-ID and set-group-ID belonged to the old file's owner and are not carried over;
  // the sticky bit and the permission bits are.
  const Przypadek przypadki[] = {
      {"a new file under umask 027", 0, 0, 027, 0640},
      {"a new file under umask 0", 0, 0, 0, 0666},
      {"a file of 0604 under umask 077", 1, 0604, 077, 0604},
      {"a file of 0200 under umask 0", 1, 0200, 0, 0200},
      {"a file of 07777", 1, 07777, 022, 01777},
      {"a file of 06755", 1, 06755, 022, 0755},
  };
  Katalog katalog;
  for (bool nazwana : {false, true}) {
    for (const Przypadek& c : przypadki) {
      const std::string opis = std::string(Nazwa_drogi(nazwana)) + ", " + c.nazwa;
      Folder_tymczasowy folder;
      const std::string cel = folder / "proba1.txt";
      if (c.istnieje) {
        Zapisz_plik(cel, wczesniejszy);
        chmod(cel.c_str(), c.przed);
      }
      const int wynik = Droga_zapisu(nazwana, [&] {
        umask(c.maska);
        return katalog.tablica.Zapisz(cel.c_str()) ? 0 : 1;
      });
      if (wynik == 2) GTEST_SKIP() << "no mount namespace to hide /proc in";
      ASSERT_EQ(wynik, 0) << opis;
      struct stat st;
      ASSERT_EQ(stat(cel.c_str(), &st), 0) << opis;
      EXPECT_EQ(st.st_mode & 07777, c.po) << opis << ": " << std::oct << (st.st_mode & 07777);
      EXPECT_EQ(Czytaj_plik(cel), katalog.plik) << opis;
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
    }
  }
}

// A group that is neither nobody's nor root's, which root hands out as it likes.
constexpr gid_t inna_grupa = 4242;

TEST(WlascicielTest, BothPathsKeepTheOwnerAndGroupWhereTheUserMayGiveThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of other users and change user";
  struct Przypadek {
    const char* nazwa;
    uid_t wlasciciel;          // of the earlier file ...
    gid_t grupa;               // ...
    mode_t prawa;              // ... and its bits
    bool jako_nobody;          // the save runs as nobody, else as root
    std::vector<gid_t> grupy;  // nobody's supplementary groups
    uid_t wlasciciel_po;
    gid_t grupa_po;
    mode_t prawa_po;
  };
  const Przypadek przypadki[] = {
      {"root over nobody's file", uid_nobody, uid_nobody, 0644, false, {}, uid_nobody, uid_nobody, 0644},
      {"root over nobody's file of another group, set-ID bits", uid_nobody, inna_grupa, 06775, false, {},
       uid_nobody, inna_grupa, 0775},
      {"nobody over its own file of a group it is in", uid_nobody, inna_grupa, 0664, true, {inna_grupa},
       uid_nobody, inna_grupa, 0664},
      {"nobody over its own file of a group it is not in (EPERM)", uid_nobody, inna_grupa, 0664, true, {},
       uid_nobody, uid_nobody, 0664},
      {"nobody over root's file it may write (EPERM)", 0, 0, 0666, true, {inna_grupa}, uid_nobody, uid_nobody,
       0666},
  };
  Katalog katalog;
  for (bool nazwana : {false, true}) {
    for (const Przypadek& c : przypadki) {
      const std::string opis = std::string(Nazwa_drogi(nazwana)) + ", " + c.nazwa;
      Folder_tymczasowy folder;
      chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
      const std::string cel = folder / "proba1.txt";
      Zapisz_plik(cel, wczesniejszy);
      ASSERT_EQ(chown(cel.c_str(), c.wlasciciel, c.grupa), 0) << opis;
      ASSERT_EQ(chmod(cel.c_str(), c.prawa), 0) << opis;
      // 0: saved; 1: not saved; 2: no namespace to hide /proc in; 3: the user cannot be changed.
      const int wynik = Droga_zapisu(nazwana, [&] {
        if (c.jako_nobody && (setgroups(c.grupy.size(), c.grupy.data()) != 0 || setgid(uid_nobody) != 0 ||
                              setuid(uid_nobody) != 0)) {
          return 3;
        }
        return katalog.tablica.Zapisz(cel.c_str()) ? 0 : 1;
      });
      if (wynik == 2) GTEST_SKIP() << "no mount namespace to hide /proc in";
      ASSERT_EQ(wynik, 0) << opis;
      struct stat st;
      ASSERT_EQ(stat(cel.c_str(), &st), 0) << opis;
      EXPECT_EQ(st.st_uid, c.wlasciciel_po) << opis;
      EXPECT_EQ(st.st_gid, c.grupa_po) << opis;
      EXPECT_EQ(st.st_mode & 07777, c.prawa_po) << opis << ": " << std::oct << (st.st_mode & 07777);
      EXPECT_EQ(Czytaj_plik(cel), katalog.plik) << opis;
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
    }
  }
}

// The user's own case from outside: in nobody's folder, root saves nobody's file with the
// builder, and nobody can save it again afterwards.
TEST(WlascicielTest, AfterRootsSaveTheOwnerCanSaveAgain) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can save as root and as nobody";
  Katalog katalog;
  Folder_tymczasowy folder;
  chmod(folder.Sciezka().c_str(), 0755);
  chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
  const std::string cel = folder / "proba1.txt";
  const auto jako_nobody = [&] {
    return Jako_nobody([&] { return katalog.tablica.Zapisz(cel.c_str()) ? 0 : 1; });
  };
  ASSERT_EQ(jako_nobody(), 0) << "nobody's first save";
  ASSERT_EQ(katalog.tablica.Zapisz(cel.c_str()), 1) << katalog.tablica.Podaj_przyczyne();
  struct stat st;
  ASSERT_EQ(stat(cel.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, uid_nobody);
  EXPECT_EQ(st.st_gid, uid_nobody);
  EXPECT_EQ(jako_nobody(), 0) << "nobody's save after root's";
  EXPECT_EQ(Czytaj_plik(cel), katalog.plik);
}

TEST(DlugoscNazwyTest, EveryValidNameLengthCanBeSavedAndSavedOver) {
  Katalog katalog;
  Folder_tymczasowy folder;
  for (bool nazwana : {false, true}) {
    const int wynik = Droga_zapisu(nazwana, [&] {
      for (std::size_t dlugosc = 1; dlugosc <= NAME_MAX; ++dlugosc) {
        std::string nazwa;
        for (std::size_t i = 0; i < dlugosc; ++i) nazwa += static_cast<char>('a' + i % 26);
        const std::string cel = folder / nazwa;
        // A new file, then one that replaces it, whose temporary name must fit beside it.
        for (int raz = 0; raz < 2; ++raz) {
          if (!katalog.tablica.Zapisz(cel.c_str())) {
            std::cerr << "length " << dlugosc << ": " << katalog.tablica.Podaj_przyczyne() << '\n';
            return 1;
          }
        }
        if (Czytaj_plik(cel) != katalog.plik || folder.Zawartosc() != nazwa) {
          std::cerr << "length " << dlugosc << ": " << folder.Zawartosc() << '\n';
          return 1;
        }
        unlink(cel.c_str());
      }
      return 0;
    });
    if (wynik == 2) GTEST_SKIP() << "no mount namespace to hide /proc in";
    EXPECT_EQ(wynik, 0) << Nazwa_drogi(nazwana);
  }
}

TEST(PrawaDostepuTest, TheWriteCheckIsTheEffectiveUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a process whose real and effective users differ";
  struct Przypadek {
    const char* nazwa;
    uid_t rzeczywisty, efektywny;
    bool zapisany;
  };
  // A file of root's that only root may write, in a folder that nobody may write.
  const Przypadek przypadki[] = {
      {"real nobody, effective root", uid_nobody, 0, true},
      {"real root, effective nobody", 0, uid_nobody, false},
  };
  Katalog katalog;
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    chown(folder.Sciezka().c_str(), uid_nobody, uid_nobody);
    const std::string cel = folder / "proba1.txt";
    Zapisz_plik(cel, wczesniejszy);
    chmod(cel.c_str(), 0644);
    // 0: as expected; 1: saved though the effective user may not write it; 3: refused.
    const int wynik = W_procesie_potomnym([&] {
      if (setresuid(c.rzeczywisty, c.efektywny, 0) != 0) return 2;
      const int zapisany = katalog.tablica.Zapisz(cel.c_str());
      if (zapisany != c.zapisany) return zapisany ? 1 : 3;
      return !zapisany && std::string(katalog.tablica.Podaj_przyczyne()) != "Permission denied" ? 4 : 0;
    });
    ASSERT_NE(wynik, 2) << c.nazwa << ": setresuid failed";
    EXPECT_EQ(wynik, 0) << c.nazwa;
    EXPECT_EQ(Czytaj_plik(cel), c.zapisany ? katalog.plik : wczesniejszy) << c.nazwa;
    EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << c.nazwa;
  }
}

TEST(FolderTest, AFailureOfTheFoldersIsToldAsTheFoldersInOneLine) {
  struct Przypadek {
    const char* nazwa;
    const char* podfolder;  // the target's folder, made in the test's folder
    mode_t prawa;           // its bits, for the user nobody who owns it
    const char* przyczyna;  // before "'<folder>': Permission denied"
  };
  const Przypadek przypadki[] = {
      {"a folder nobody may write", "d", 0555, "cannot create a file in the folder"},
      {"a folder nobody may not search", "d", 0644, "cannot search the folder"},
      {"a folder nobody may not read", "d", 0333, "cannot open the folder"},
      {"control characters in the folder's name", "a\nb\x1b", 0555, "cannot create a file in the folder"},
      {"DEL and Polish letters in the folder's name", "z\xc5\x82y\x7f", 0555, "cannot create a file in the folder"},
  };
  Katalog katalog;
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    chmod(folder.Sciezka().c_str(), 0711);  // nobody may pass through to the folder of the case
    const std::string podfolder = folder / c.podfolder;
    mkdir(podfolder.c_str(), 0700);
    chown(podfolder.c_str(), uid_nobody, uid_nobody);
    chmod(podfolder.c_str(), c.prawa);
    std::string pokazany = podfolder;
    for (char& znak : pokazany) {
      const unsigned char bajt = static_cast<unsigned char>(znak);
      if (bajt < 0x20 || bajt == 0x7f) znak = '?';  // bytes above DEL are shown as they are
    }
    const std::string oczekiwana = std::string(c.przyczyna) + " '" + pokazany + "': Permission denied";
    std::string przyczyna;
    int potok[2];
    ASSERT_EQ(pipe(potok), 0);
    const int wynik = Jako_nobody([&] {
      if (katalog.tablica.Zapisz((podfolder + "/proba1.txt").c_str())) return 1;
      const std::string tekst = katalog.tablica.Podaj_przyczyne();
      return write(potok[1], tekst.data(), tekst.size()) == static_cast<ssize_t>(tekst.size()) ? 0 : 3;
    });
    close(potok[1]);
    char kawalek[4096];
    for (ssize_t n; (n = read(potok[0], kawalek, sizeof kawalek)) > 0;) przyczyna.append(kawalek, static_cast<std::size_t>(n));
    close(potok[0]);
    if (wynik == 2) GTEST_SKIP() << "cannot run as the user nobody here";
    ASSERT_EQ(wynik, 0) << c.nazwa << ": 1 saved";
    EXPECT_EQ(przyczyna, oczekiwana) << c.nazwa;
    chmod(podfolder.c_str(), 0700);
    EXPECT_EQ(Zawartosc(podfolder), "") << c.nazwa;
  }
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
