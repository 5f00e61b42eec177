#pragma once
// Sub-levels (dishes, treatments, stages) register themselves by RSCENENO from their own unit, so
// adding one needs no change to the scene that plays them.
#include <map>

template <class Factory>
class SubLevelRegistry {
 public:
  // Called from a sub-level unit's static initialisation; returns true so it can initialise a
  // constant.
  static bool add(int rsceneno, Factory make) {
    table()[rsceneno] = make;
    return true;
  }
  // The factory registered for RSCENENO, or a null one.
  static Factory find(int rsceneno) {
    auto it = table().find(rsceneno);
    return it == table().end() ? Factory{} : it->second;
  }

 private:
  static std::map<int, Factory>& table() {
    static std::map<int, Factory> t;
    return t;
  }
};
