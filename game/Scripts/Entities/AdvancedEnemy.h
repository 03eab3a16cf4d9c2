#pragma once
// Base of the melee enemies that take several hits: the hero's combo seizes it (SetAttacked), each hit
// takes one hit point, and the last one hands it to the hero's decision, which kills it. Its wandering,
// chasing, dashing and attacks arrive with the melee enemies.

#include "game/Scripts/Entities/Enemy.h"

class AdvancedEnemy : public Enemy {
  public:
    int maxHP = 1;
    bool IsBusy = false;  // dashing or drawing weapons: no combo can start on it

    static void Describe(engine::Fields<AdvancedEnemy>& f);

    void Start() override;
    void Attacked() override;
    // Start (true) or end (false) of the hero's combo on this enemy; it turns to face the hero.
    void SetAttacked(bool attacked);

    int HP() const { return _hp; }
    bool BeingAttacked() const { return _beingAttacked; }

  private:
    int _hp = 0;
    bool _beingAttacked = false;
};
