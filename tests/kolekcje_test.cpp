// The object ID counter and the collection family TKol1 to TKol4.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "kol2_3.h"
#include "pdc_ob.h"
#include "wsparcie.h"

namespace {

// A persistent element that knows its value and counts its deletions.
struct Liczba : PDC_Obiekt {
  // The counter is borrowed, not owned; a null one means that the deletions of this element are
  // not counted.
  explicit Liczba(int _wartosc, int* _usuniete = nullptr) : wartosc(_wartosc), usuniete(_usuniete) {}
  // The counter must outlive the element. Tests that count therefore declare it before the
  // collection, whose destructor still deletes elements, and so still writes to the counter, as
  // the test ends.
  ~Liczba() override {
    if (usuniete != nullptr) ++*usuniete;
  }
  std::int16_t Podaj_kod_klasy() const override { return 9; }
  int wartosc;
  int* usuniete;
};

// Shared by every search in the process, so a test that checks the probes has to clear it before
// it searches.
std::vector<int> sondy;  // values the predicate was called with, in order

// Gives the sign of element minus key as a difference of two comparisons, which cannot overflow as
// a subtraction of the values could: element 5 with key 4 gives 1 - 0 = 1, element 3 gives 0 - 1 =
// -1. The caller passes the address of an int as b.
int Szukaj_wartosci(Liczba* a, void* b) {
  sondy.push_back(a->wartosc);
  const int klucz = *static_cast<int*>(b);
  return (a->wartosc > klucz) - (a->wartosc < klucz);
}

// The collection sorts pointers, so each argument is the address of a slot and takes two
// dereferences. A null slot would be dereferenced here: sort only collections without one.
int Porownaj_wartosci(const Liczba** a, const Liczba** b) {
  return ((*a)->wartosc > (*b)->wartosc) - ((*a)->wartosc < (*b)->wartosc);
}

// A collection that owns what it holds and empties itself at the end of the test.
struct Kolekcja : TKol4<Liczba> {
  // The elements come from new because Usun and Usun_kolekcje delete them. The assertions sit in
  // Dopisz since a fatal assertion needs a function returning void, which a constructor is not.
  explicit Kolekcja(const std::vector<int>& wartosci = {}, int* usuniete = nullptr) {
    for (int w : wartosci) Dopisz(new Liczba(w, usuniete));
  }
  // The base destructor leaves the elements alive, so they have to be deleted here. No element
  // with automatic storage may still be in the collection at this point.
  ~Kolekcja() override { Usun_kolekcje(); }
  void Dopisz(Liczba* element) {
    // Zmien only makes room and leaves ile as it is; Wstaw then fills the place and raises ile.
    // Because of that, ile is still the append position on the next line.
    ASSERT_EQ(Zmien(1), 1);
    ASSERT_EQ(Wstaw(element, ile), 1);
  }
  std::vector<int> Wartosci() const {
    std::vector<int> wynik;
    // A null slot shows up as -999, a value that no test stores, so a comparison of contents also
    // notices a slot that is unexpectedly null.
    for (int i = 0; i < ile; ++i) wynik.push_back(elem[i] != nullptr ? elem[i]->wartosc : -999);
    return wynik;
  }
};

using V = std::vector<int>;

// The counter belongs to the whole process, so only distances from the first ID are checked, never
// fixed numbers. The order of the three declarations matters, and the collection takes an ID like
// its elements do.
TEST(IdentyfikatoryTest, ObjectsTakeConsecutiveIdsWhateverTheirClass) {
  Liczba pierwszy(0);
  Kolekcja kolekcja;
  Liczba trzeci(0);
  EXPECT_EQ(kolekcja.Podaj_obiekt_ID(), pierwszy.Podaj_obiekt_ID() + 1);
  EXPECT_EQ(trzeci.Podaj_obiekt_ID(), pierwszy.Podaj_obiekt_ID() + 2);
  EXPECT_EQ(PDC_Obiekt::Podaj_nast_obiekt_ID(), trzeci.Podaj_obiekt_ID() + 1);
}

TEST(IdentyfikatoryTest, NadajObiektIdMovesTheCounterPastAnIdAheadOfIt) {
  Liczba obiekt(0);
  const int nastepny = obiekt.Podaj_obiekt_ID() + 1;
  // The counter stands at nastepny here, so this ID is 40 ahead of it. If the object got 10,
  // nastepny is 11, the object now takes 51 and the next one created gets 52.
  obiekt.Nadaj_obiekt_ID(static_cast<std::int16_t>(nastepny + 40));
  EXPECT_EQ(obiekt.Podaj_obiekt_ID(), nastepny + 40);
  Liczba kolejny(0);
  EXPECT_EQ(kolejny.Podaj_obiekt_ID(), nastepny + 41);
  // An ID behind the counter, and -1, leave it where it is.
  for (std::int16_t wstecz : {std::int16_t{1}, std::int16_t{-1}, std::int16_t{-32768}}) {
    obiekt.Nadaj_obiekt_ID(wstecz);
    EXPECT_EQ(obiekt.Podaj_obiekt_ID(), wstecz);
  }
  Liczba ostatni(0);
  // kolejny took nastepny + 41, and the three assignments in the loop used up no ID, so the next
  // one is + 42.
  EXPECT_EQ(ostatni.Podaj_obiekt_ID(), nastepny + 42);
  // So does an ID larger than the object's own that is still behind the counter.
  Liczba stary(0);
  Liczba nowszy(0);
  Liczba najnowszy(0);
  // The new ID is above stary's own but below the counter, which is already past najnowszy.
  // Comparing with the object's old ID instead of the counter would pull the counter back and hand
  // out najnowszy's ID a second time.
  stary.Nadaj_obiekt_ID(nowszy.Podaj_obiekt_ID());
  Liczba nastepca(0);
  EXPECT_EQ(nastepca.Podaj_obiekt_ID(), najnowszy.Podaj_obiekt_ID() + 1);
}

// The IDs live objects hold now, each once: none must ever be handed out.
std::set<int> Zywe_ID(const std::vector<std::unique_ptr<Liczba>>& obiekty) {
  std::set<int> id;
  for (const auto& obiekt : obiekty) id.insert(obiekt->Podaj_obiekt_ID());
  return id;
}

TEST(IdentyfikatoryTest, AfterTheLargestIdTheCounterStartsAgainAtTheFirstIdNoLiveObjectHolds) {
  // As after a load of a file that holds 1 to 3, 5 and 32767, the last given last: the counter
  // stands at 32767, and new objects take none of them.
  std::vector<std::unique_ptr<Liczba>> wczytane;
  for (int id : {1, 2, 3, 5, 32767}) {
    wczytane.push_back(std::make_unique<Liczba>(0));
    wczytane.back()->Nadaj_obiekt_ID(static_cast<std::int16_t>(id));
  }
  Liczba pierwszy(0), drugi(0);
  EXPECT_EQ(pierwszy.Podaj_obiekt_ID(), 4);
  EXPECT_EQ(drugi.Podaj_obiekt_ID(), 6);
  // An ID is free again once no object holds it, whatever gave it: here the loaded 1, and the
  // 7 that an object held before it was given 32766.
  wczytane.erase(wczytane.begin());
  Liczba obiekt(0);
  EXPECT_EQ(obiekt.Podaj_obiekt_ID(), 7);
  obiekt.Nadaj_obiekt_ID(32766);
  Liczba za_najwiekszym(0), po_nim(0);
  EXPECT_EQ(za_najwiekszym.Podaj_obiekt_ID(), 1);
  EXPECT_EQ(po_nim.Podaj_obiekt_ID(), 7);
}

TEST(IdentyfikatoryTest, WhenEveryPositiveIdIsHeldANewObjectGetsMinusOne) {
  std::vector<std::unique_ptr<Liczba>> obiekty;
  for (;;) {
    auto obiekt = std::make_unique<Liczba>(0);
    if (obiekt->Podaj_obiekt_ID() == -1) break;
    obiekty.push_back(std::move(obiekt));
    ASSERT_LE(obiekty.size(), 32767u);
  }
  // Every positive ID is held once, by these and the few objects of the test program.
  const std::set<int> id = Zywe_ID(obiekty);
  EXPECT_EQ(id.size(), obiekty.size());
  EXPECT_EQ(*id.begin() >= 1 && *id.rbegin() <= 32767, true);
  EXPECT_GT(obiekty.size(), 32000u);
  EXPECT_EQ(PDC_Obiekt::Podaj_nast_obiekt_ID(), -1);
  // The next object after one goes takes the ID it freed.
  const int zwolniony = obiekty[100]->Podaj_obiekt_ID();
  obiekty.erase(obiekty.begin() + 100);
  Liczba nastepny(0);
  EXPECT_EQ(nastepny.Podaj_obiekt_ID(), zwolniony);
}

TEST(IdentyfikatoryTest, ThreadsThatMakeAndDeleteObjectsAtOnceNeverShareALiveId) {
  // Two threads, each making 20,000 objects and deleting half of them as it goes: at the end
  // no two live objects of either hold one ID.
  std::vector<std::unique_ptr<Liczba>> obiekty[2];
  const auto praca = [](std::vector<std::unique_ptr<Liczba>>& wlasne) {
    for (int i = 0; i < 20000; ++i) {
      wlasne.push_back(std::make_unique<Liczba>(i));
      if (i % 2 == 1) wlasne.erase(wlasne.end() - 2);
    }
  };
  std::thread a(praca, std::ref(obiekty[0])), b(praca, std::ref(obiekty[1]));
  a.join();
  b.join();
  std::set<int> id = Zywe_ID(obiekty[0]);
  for (int i : Zywe_ID(obiekty[1])) id.insert(i);
  EXPECT_EQ(id.size(), obiekty[0].size() + obiekty[1].size());
  EXPECT_EQ(id.count(-1), 0u);
}

TEST(KolekcjaTest, StartsEmptyWithClassCodeOne) {
  Kolekcja kolekcja;
  EXPECT_EQ(kolekcja.Podaj_ile(), 0);
  EXPECT_EQ(kolekcja.Podaj_elem(), nullptr);
  EXPECT_EQ(kolekcja.Podaj_kod_klasy(), 1);
}

TEST(KolekcjaTest, InsertingAtPositionZeroPutsTheNewestFirst) {
  Kolekcja kolekcja;
  for (int w : {1, 2, 3}) {
    ASSERT_EQ(kolekcja.Zmien(1), 1);
    ASSERT_EQ(kolekcja.Wstaw(new Liczba(w), 0), 1);
  }
  EXPECT_EQ(kolekcja.Wartosci(), (V{3, 2, 1}));
}

TEST(KolekcjaTest, MovingTheLastElementsToTheFrontGivesTheOrderOfInsertionsAtZero) {
  struct Przypadek {
    int ostatnie;
    V wynik;
  };
  const Przypadek przypadki[] = {
      {0, {1, 2, 3, 4, 5}}, {1, {5, 1, 2, 3, 4}}, {3, {5, 4, 3, 1, 2}},
      {5, {5, 4, 3, 2, 1}}, {6, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}},
  };
  for (const Przypadek& c : przypadki) {
    Kolekcja kolekcja({1, 2, 3, 4, 5});
    kolekcja.Przenies_na_poczatek(c.ostatnie);
    EXPECT_EQ(kolekcja.Wartosci(), c.wynik) << c.ostatnie;
  }
}

TEST(KolekcjaTest, InsertingAtIleAppends) {
  Kolekcja kolekcja({1, 2});
  ASSERT_EQ(kolekcja.Zmien(1), 1);
  EXPECT_EQ(kolekcja.Wstaw(new Liczba(3), 2), 1);
  EXPECT_EQ(kolekcja.Wartosci(), (V{1, 2, 3}));
}

TEST(KolekcjaTest, InsertingOutsideZeroToIleChangesNothing) {
  for (int pozycja : {-1, 3}) {
    Kolekcja kolekcja({1, 2});
    ASSERT_EQ(kolekcja.Zmien(1), 1);
    // There is room for a third element, so only the position can cause the refusal: with two
    // elements, 0 to 2 are valid. A refused element stays the caller's; had it been stored, the
    // collection would delete an object that new never made.
    Liczba element(9);
    EXPECT_EQ(kolekcja.Wstaw(&element, pozycja), 0) << "position " << pozycja;
    EXPECT_EQ(kolekcja.Wartosci(), (V{1, 2})) << "position " << pozycja;
  }
}

TEST(KolekcjaTest, RemovingDeletesTheElementAndClosesTheGap) {
  int usuniete = 0;
  Kolekcja kolekcja({1, 2, 3}, &usuniete);
  EXPECT_EQ(kolekcja.Usun(1), 1);
  EXPECT_EQ(usuniete, 1);
  EXPECT_EQ(kolekcja.Wartosci(), (V{1, 3}));
  // The 3 has moved from index 2 to index 1, so this call removes the last element, with nothing
  // behind it to shift.
  EXPECT_EQ(kolekcja.Usun(1), 1);
  EXPECT_EQ(kolekcja.Wartosci(), (V{1}));
}

TEST(KolekcjaTest, RemovingOutsideTheElementsChangesNothing) {
  // Position 3 equals ile: valid for an insertion, but one past the last element that can be
  // removed.
  for (int pozycja : {-1, 3}) {
    int usuniete = 0;
    Kolekcja kolekcja({1, 2, 3}, &usuniete);
    EXPECT_EQ(kolekcja.Usun(pozycja), 0) << "position " << pozycja;
    EXPECT_EQ(usuniete, 0) << "position " << pozycja;
    EXPECT_EQ(kolekcja.Wartosci(), (V{1, 2, 3})) << "position " << pozycja;
  }
}

TEST(KolekcjaTest, RemovingANullSlotClosesTheGapAndDeletesNothing) {
  int usuniete = 0;
  Kolekcja kolekcja({1}, &usuniete);
  kolekcja.Dopisz(nullptr);
  kolekcja.Dopisz(new Liczba(3, &usuniete));
  EXPECT_EQ(kolekcja.Usun(1), 1);
  EXPECT_EQ(usuniete, 0);
  EXPECT_EQ(kolekcja.Wartosci(), (V{1, 3}));
}

TEST(KolekcjaTest, RemovingTheOnlyElementWithShrinkReleasesTheArray) {
  int usuniete = 0;
  Kolekcja kolekcja({7}, &usuniete);
  // Unlike Usun, which keeps the array at its size, _Usun also shrinks it, and at zero elements no
  // array remains.
  kolekcja._Usun(0);
  EXPECT_EQ(usuniete, 1);
  EXPECT_EQ(kolekcja.Podaj_ile(), 0);
  EXPECT_EQ(kolekcja.Podaj_elem(), nullptr);
}

TEST(KolekcjaTest, RemovingWithShrinkKeepsTheOthersInOrder) {
  Kolekcja kolekcja({1, 2, 3});
  kolekcja._Usun(0);
  kolekcja._Usun(5);  // a bad index removes nothing
  EXPECT_EQ(kolekcja.Wartosci(), (V{2, 3}));
}

TEST(KolekcjaTest, EmptyingDeletesEveryElement) {
  int usuniete = 0;
  Kolekcja kolekcja({1, 2, 3}, &usuniete);
  kolekcja.Usun_kolekcje();
  EXPECT_EQ(usuniete, 3);
  EXPECT_EQ(kolekcja.Podaj_ile(), 0);
  EXPECT_EQ(kolekcja.Podaj_elem(), nullptr);
}

TEST(KolekcjaTest, EmptyingACollectionThatNeverHadAnArrayLeavesItEmpty) {
  Kolekcja kolekcja;
  kolekcja.Usun_kolekcje();
  EXPECT_EQ(kolekcja.Podaj_ile(), 0);
  EXPECT_EQ(kolekcja.Podaj_elem(), nullptr);
}

TEST(KolekcjaTest, DestroyingACollectionLeavesItsElementsAlive) {
  int usuniete = 0;
  Liczba* element = new Liczba(5, &usuniete);
  // A plain TKol4 is used because the destructor of Kolekcja would empty the collection first and
  // hide what the base one does.
  auto* kolekcja = new TKol4<Liczba>;
  ASSERT_EQ(kolekcja->Zmien(1), 1);
  kolekcja->Wstaw(element, 0);
  // Taken before the delete, as the array can be reached only through the collection and the test
  // has to free it afterwards.
  Liczba* const* tablica = kolekcja->Podaj_elem();
  delete kolekcja;
  EXPECT_EQ(usuniete, 0);
  EXPECT_EQ(element->wartosc, 5);
  // Neither the element nor the array was released by the collection.
  delete element;
  std::free(const_cast<Liczba**>(tablica));
}

TEST(KolekcjaTest, ResizingNeverLetsTheCountPassItsLimit) {
  Kolekcja kolekcja;
  // Null slots count towards ile like any element, so the limit is reached without creating 32767
  // objects.
  for (int i = 0; i < TKol1<Liczba>::max_ile; ++i) {
    ASSERT_EQ(kolekcja.Zmien(1), 1) << "at " << i;
    kolekcja.Wstaw(nullptr, kolekcja.Podaj_ile());
  }
  ASSERT_EQ(kolekcja.Podaj_ile(), 32767);
  Liczba* const* tablica = kolekcja.Podaj_elem();
  EXPECT_EQ(kolekcja.Zmien(1), 0);
  EXPECT_EQ(kolekcja.Podaj_ile(), 32767);
  // The same address shows that the refusal came before any reallocation.
  EXPECT_EQ(kolekcja.Podaj_elem(), tablica);
}

TEST(KolekcjaTest, ResizingAnEmptyCollectionByNothingIsRefusedAndKeepsItsArray) {
  // Never asked for by the family: an array of no pointers. A collection that never had an
  // array keeps none, and one emptied by Usun keeps the array it has.
  Kolekcja nowa;
  EXPECT_EQ(nowa.Zmien(0), 0);
  EXPECT_EQ(nowa.Podaj_elem(), nullptr);
  Kolekcja oprozniona({1});
  // Usun brings the count to zero but keeps the array, which is how a collection can be empty and
  // still have one.
  ASSERT_EQ(oprozniona.Usun(0), 1);
  Liczba* const* tablica = oprozniona.Podaj_elem();
  ASSERT_NE(tablica, nullptr);
  EXPECT_EQ(oprozniona.Zmien(0), 0);
  EXPECT_EQ(oprozniona.Podaj_elem(), tablica);
  EXPECT_EQ(oprozniona.Podaj_ile(), 0);
  // The array is still the collection's: it grows from there and is released with it.
  ASSERT_EQ(oprozniona.Zmien(1), 1);
  oprozniona.Wstaw(new Liczba(2), 0);
  EXPECT_EQ(oprozniona.Wartosci(), (V{2}));
}

TEST(KolekcjaTest, ANullSlotIsTold) {
  Kolekcja kolekcja({1, 2});
  EXPECT_EQ(kolekcja.Ma_pusty_element(), 0);
  kolekcja.Dopisz(nullptr);
  EXPECT_EQ(kolekcja.Ma_pusty_element(), 1);
  EXPECT_EQ(Kolekcja().Ma_pusty_element(), 0);
}

TEST(KolekcjaTest, ResizingByANegativeAmountIsRefused) {
  Kolekcja kolekcja({1, 2});
  // Zmien only grows or keeps the room; giving memory back is left to _Usun and Usun_kolekcje.
  EXPECT_EQ(kolekcja.Zmien(-1), 0);
  EXPECT_EQ(kolekcja.Wartosci(), (V{1, 2}));
}

TEST(KolekcjaTest, ResizingGivesWhatAnExactResizeGaveAndKeepsTheElements) {
  // The array may hold spare room, from its growth or from removals; none of it shows in what
  // Zmien returns or in what the collection holds.
  struct Przypadek {
    const char* nazwa;
    V wartosci;
    int usuniete;  // elements removed with Usun (the array keeps its size) before the resizes
    // Applied one after another to the same collection. They do not add up, because Zmien leaves
    // ile alone: with no elements, 32767 succeeds twice, while 32768 is over the limit. With two
    // elements left, 32766 would make 32768 and is refused, and 32765 makes exactly 32767. A delta
    // of 0 succeeds only when there are elements.
    std::vector<int> delty;
    std::vector<int> wyniki;
  };
  const Przypadek przypadki[] = {
      {"empty", {}, 0, {0, -1, 32768, 1, 1, 0}, {0, 0, 0, 1, 1, 0}},
      {"empty, the largest count at once", {}, 0, {32767, 32767, 0}, {1, 1, 0}},
      {"grown one by one",
       {1, 2, 3, 4, 5, 6, 7},
       0,
       {0, 0, 1, 2, 100, 0, -1},
       {1, 1, 1, 1, 1, 1, 0}},
      {"after removals", {1, 2, 3, 4, 5}, 3, {0, 1, 0, 4, 32766, 32765}, {1, 1, 1, 1, 0, 1}},
      {"its last element removed", {1}, 1, {0, 1, 0}, {0, 1, 0}},
  };
  for (const Przypadek& c : przypadki) {
    Kolekcja kolekcja(c.wartosci);
    for (int i = 0; i < c.usuniete; ++i) ASSERT_EQ(kolekcja.Usun(0), 1) << c.nazwa;
    // The removals take index 0 each time, so what stays is the tail: {1, 2, 3, 4, 5} after three
    // removals is {4, 5}.
    const V zostaly(c.wartosci.begin() + c.usuniete, c.wartosci.end());
    for (std::size_t i = 0; i < c.delty.size(); ++i) {
      EXPECT_EQ(kolekcja.Zmien(c.delty[i]), c.wyniki[i])
          << c.nazwa << ", Zmien(" << c.delty[i] << ")";
      EXPECT_EQ(kolekcja.Wartosci(), zostaly) << c.nazwa << ", Zmien(" << c.delty[i] << ")";
    }
    // Room asked for is there: it fills without another resize, and _Usun shrinks it back.
    if (kolekcja.Zmien(2) == 1) {
      kolekcja.Wstaw(new Liczba(-1), 0);
      kolekcja.Wstaw(new Liczba(-2), kolekcja.Podaj_ile());
      V pelne = zostaly;
      pelne.insert(pelne.begin(), -1);
      pelne.push_back(-2);
      EXPECT_EQ(kolekcja.Wartosci(), pelne) << c.nazwa;
      kolekcja._Usun(0);
      pelne.erase(pelne.begin());
      EXPECT_EQ(kolekcja.Wartosci(), pelne) << c.nazwa;
    }
    // Emptied, it starts again from no array at all.
    kolekcja.Usun_kolekcje();
    EXPECT_EQ(kolekcja.Zmien(0), 0) << c.nazwa;
    ASSERT_EQ(kolekcja.Zmien(1), 1) << c.nazwa;
    kolekcja.Wstaw(new Liczba(7), 0);
    EXPECT_EQ(kolekcja.Wartosci(), (V{7})) << c.nazwa;
  }
}

TEST(KolekcjaTest, PodajGivesTheElementOnlyInsideTheRange) {
  Kolekcja kolekcja({4, 5});
  EXPECT_EQ(kolekcja.Podaj(1)->wartosc, 5);
  EXPECT_EQ(kolekcja.Podaj(2), nullptr);
  EXPECT_EQ(kolekcja.Podaj(-1), nullptr);
}

TEST(KolekcjaTest, SortujOrdersAscendingAndLeavesAnEmptyCollectionAlone) {
  Kolekcja kolekcja({5, -1, 4, 2, -7});
  kolekcja.Sortuj(Porownaj_wartosci);
  EXPECT_EQ(kolekcja.Wartosci(), (V{-7, -1, 2, 4, 5}));
  Kolekcja pusta;
  pusta.Sortuj(Porownaj_wartosci);
  // Still null: sorting neither needs nor creates an array.
  EXPECT_EQ(pusta.Podaj_elem(), nullptr);
  Kolekcja bez_porownania({3, 1, 2});
  bez_porownania.Sortuj(nullptr);
  EXPECT_EQ(bez_porownania.Wartosci(), (V{3, 1, 2}));
}

// The three searches differ on purpose, also in what ktory holds after a miss.
enum class Wariant { liniowe, dolna_granica, dokladne };

struct Przypadek {
  const char* nazwa;
  Wariant wariant;
  V wartosci;
  int klucz;
  int znaleziony;  // index of the element found, or -1 for none
  int ktory;       // ktory afterwards
  V sondy;         // values probed, in order; empty when not checked
  bool bez_predykatu = false;  // the search is given a null predicate
};

// The linear search runs from the end, so {3, 1, 3} gives index 2 after one probe. The other two
// halve the range: in {1, 3, 5} the key 9 probes 3, then 5, and the lower bound ends at 3, the
// place to insert. The exact search for 4 makes the same two probes but leaves ktory at 2, the
// index it looked at last.
const Przypadek przypadki[] = {
    {"linear finds the highest matching index", Wariant::liniowe, {3, 1, 3}, 3, 2, 2, {3}},
    {"linear miss leaves ktory 0", Wariant::liniowe, {1, 3, 5}, 4, -1, 0, {5, 3, 1}},
    {"linear on empty calls nothing", Wariant::liniowe, {}, 4, -1, 0, {}},
    {"lower bound finds 3", Wariant::dolna_granica, {1, 3, 5}, 3, 1, 1, {}},
    {"lower bound miss 4 gives insertion point 2", Wariant::dolna_granica, {1, 3, 5}, 4, -1, 2, {}},
    {"lower bound miss 9 gives ile", Wariant::dolna_granica, {1, 3, 5}, 9, -1, 3, {3, 5}},
    {"lower bound miss 0 gives 0", Wariant::dolna_granica, {1, 3, 5}, 0, -1, 0, {}},
    {"lower bound finds the first of equals", Wariant::dolna_granica, {2, 2, 2}, 2, 0, 0, {}},
    {"exact finds 5", Wariant::dokladne, {1, 3, 5}, 5, 2, 2, {3, 5}},
    {"exact miss 4 keeps the last probe", Wariant::dokladne, {1, 3, 5}, 4, -1, 2, {3, 5}},
    {"exact miss 0 keeps the last probe", Wariant::dokladne, {1, 3, 5}, 0, -1, 0, {3, 1}},
    {"exact on empty keeps the caller's ktory", Wariant::dokladne, {}, 4, -1, 77, {}},
    {"linear without a predicate finds nothing", Wariant::liniowe, {1, 3, 5}, 3, -1, 77, {}, true},
    {"lower bound without a predicate finds nothing", Wariant::dolna_granica, {1, 3, 5}, 3, -1, 77, {}, true},
    {"exact without a predicate finds nothing", Wariant::dokladne, {1, 3, 5}, 3, -1, 77, {}, true},
};

TEST(SzukajTest, EachVariantFindsAndLeavesKtoryAsDocumented) {
  for (const Przypadek& c : przypadki) {
    Kolekcja kolekcja(c.wartosci);
    // No search on these short collections can produce 77, so finding it afterwards proves that
    // ktory was not written.
    int ktory = 77;
    int klucz = c.klucz;
    sondy.clear();
    Liczba* wynik = nullptr;
    const TKol1<Liczba>::Predykat predykat = c.bez_predykatu ? nullptr : Szukaj_wartosci;
    switch (c.wariant) {
      case Wariant::liniowe:
        // Naming the class turns off virtual dispatch; an unqualified call would run the exact
        // search, as the last case does.
        wynik = kolekcja.TKol1<Liczba>::Szukaj(predykat, ktory, &klucz);
        break;
      case Wariant::dolna_granica:
        wynik = kolekcja.TKol2<Liczba>::Szukaj(predykat, ktory, &klucz);
        break;
      case Wariant::dokladne:
        wynik = kolekcja.Szukaj(predykat, ktory, &klucz);
        break;
    }
    if (c.znaleziony < 0) {
      EXPECT_EQ(wynik, nullptr) << c.nazwa;
    } else {
      // Pointers are compared, not values, since equal elements such as the two 3s in {3, 1, 3}
      // would otherwise pass for one another.
      EXPECT_EQ(wynik, kolekcja.Podaj(c.znaleziony)) << c.nazwa;
    }
    EXPECT_EQ(ktory, c.ktory) << c.nazwa;
    // An empty probe list means "not checked" unless the collection is empty too; then it states
    // that the predicate was not called.
    if (!c.sondy.empty() || c.wartosci.empty()) {
      EXPECT_EQ(sondy, c.sondy) << c.nazwa;
    }
  }
}

TEST(SzukajTest, TheSearchOfTheCollectionsOwnClassIsCalledThroughTKol1) {
  Kolekcja kolekcja({1, 3, 5});
  TKol1<Liczba>& widok = kolekcja;
  int ktory = 0;
  int klucz = 4;
  EXPECT_EQ(widok.Szukaj(Szukaj_wartosci, ktory, &klucz), nullptr);
  EXPECT_EQ(ktory, 2);  // the exact-match search of TKol3, not the linear one (which gives 0)
}

TEST(ListingKolekcjiTest, WaitsForOneKeyAfterEachElement) {
  for (int ile : {0, 1, 3}) {
    // The parentheses matter: they give ile elements of value 1, where braces would give a list of
    // two values.
    Kolekcja kolekcja(V(static_cast<std::size_t>(ile), 1));
    // Eight keys are more than the largest case needs, so the number read shows how many the
    // listing asked for and not how many there were.
    Klawisze klawisze("abcdefgh");
    std::ostringstream wyjscie;
    wyjscie << kolekcja;
    EXPECT_EQ(wyjscie.str(), "") << ile << " elements";  // persistent objects print nothing
    EXPECT_EQ(klawisze.Przeczytane(), ile) << ile << " elements";
  }
}

TEST(ListingKolekcjiTest, EndsAtOnceWhenInputIsExhausted) {
  Kolekcja kolekcja({1, 2, 3});
  // One key for three elements: input ends at the second wait, and the listing must return instead
  // of waiting for more.
  Klawisze klawisze("a");
  std::ostringstream wyjscie;
  wyjscie << kolekcja;
  EXPECT_EQ(klawisze.Przeczytane(), 1);
}

}  // namespace
