#!/usr/bin/env python3
"""Writes the gameplay scenes and their templates (assets/scenes/level_*.json, assets/prefabs/*.json).

The two maps share one layout of level controller, spawner, dialogs and loading screen; they differ
in ground, obstacles and colours. Run it after changing the layout:  tools/make_level_scenes.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
UI_LAYER = 5
SCENERY_LAYER = 8


def obj(id_, name=None, parent=None, active=True, tag=None, layer=None, position=None,
        rotation=None, scale=None, components=None):
    o = {"id": id_, "name": name or id_}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if parent:
        o["parent"] = parent
    t = {}
    if position:
        t["position"] = position
    if rotation:
        t["rotation"] = rotation
    if scale:
        t["scale"] = scale
    if t:
        o["transform"] = t
    o["components"] = components or []
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def ref(id_, component=None):
    r = {"ref": id_}
    if component:
        r["component"] = component
    return r


def call(target, type_, method, argument=None):
    c = {"target": target, "type": type_, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                anchoredPosition=[x, y], sizeDelta=[w, h])


def stretch():
    """A rect covering all of its parent's."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def label(id_, parent, text, x, y, w=600, h=80, size=40, active=True, name=None, anchor=(0.5, 0.5)):
    return obj(id_, name or id_, parent=parent, layer=UI_LAYER, active=active,
               components=[rect(x, y, w, h, anchor), comp("Text", text=text, fontSize=size)])


def button(id_, parent, caption, x, y, calls, w=360, h=110, colour=(0.2, 0.5, 0.9, 1), name=None,
           anchor=(0.5, 0.5)):
    return [
        obj(id_, name or id_, parent=parent, layer=UI_LAYER,
            components=[rect(x, y, w, h, anchor), comp("Image", color=list(colour)),
                        comp("Button", onClick=calls)]),
        label(id_ + "-label", id_, caption, 0, 0, w, h, 36, name="Label"),
    ]


def panel(id_, parent, active=False, colour=(0, 0, 0, 0.6), name=None):
    """A full-screen panel: it covers the whole screen at every aspect ratio."""
    return obj(id_, name or id_, parent=parent, layer=UI_LAYER, active=active,
               components=[stretch(), comp("Image", color=list(colour))])


def level_scene(map_name, ground_colour, sky_colour, obstacle_colour, obstacles, animals=()):
    objects = []
    objects.append(obj("ground", "Ground", position=[0, -0.5, 0],
                       scale=[120, 1, 120],
                       components=[comp("BoxCollider"), comp("MeshRenderer", mesh="cube",
                                                            color=list(ground_colour))]))
    for i, (x, z, w, d) in enumerate(obstacles):
        objects.append(obj(f"obstacle-{i}", f"Obstacle {i}", layer=SCENERY_LAYER,
                           position=[x, 1, z], scale=[w, 2, d],
                           components=[comp("BoxCollider"), comp("MeshRenderer", mesh="cube",
                                                                color=list(obstacle_colour))]))
    # Walls along the ground's edges keep the car on the map; like the obstacles they turn
    # see-through when they stand between the camera and the car.
    for i, (x, z, w, d) in enumerate([(0, 59, 120, 2), (0, -59, 120, 2), (59, 0, 2, 116), (-59, 0, 2, 116)]):
        objects.append(obj(f"wall-{i}", f"Wall {i}", layer=SCENERY_LAYER,
                           position=[x, 1.25, z], scale=[w, 2.5, d],
                           components=[comp("BoxCollider"), comp("MeshRenderer", mesh="cube",
                                                                color=list(obstacle_colour))]))
    objects.append(obj("spawn", "PlayerSpawn", position=[0, 1, 0]))
    # Animal figures that react to the steering keys (and jump on space).
    for i, (x, z) in enumerate(animals):
        objects.append(obj(f"animal-{i}", "Kitten" if i == 0 else f"Kitten {i}",
                           position=[x, 0.3, z], scale=[0.4, 0.6, 0.8],
                           components=[comp("Animator"), comp("kittenMovement"),
                                       comp("MeshRenderer", mesh="capsule", color=[0.9, 0.6, 0.2, 1])]))
    # Twelve spawn points on a ring, facing the middle.
    for i in range(12):
        a = 2 * math.pi * i / 12
        objects.append(obj(f"point-{i}", f"SpawnPoint {i}",
                           position=[round(30 * math.sin(a), 3), 0.1, round(30 * math.cos(a), 3)],
                           rotation=[0, round((math.degrees(a) + 180) % 360, 3), 0]))

    # The interface.
    objects.append(obj("canvas", "Canvas", layer=UI_LAYER,
                       components=[comp("Canvas", referenceResolution=[1920, 1080])]))
    objects.append(obj("hud", "UiInGame", parent="canvas", layer=UI_LAYER,
                       components=[stretch()]))
    # The car's on-screen controls, in the scheme the player chose; they hide with the in-play
    # interface. Before the camera, so a finger on them is theirs before the camera's gestures look.
    objects.append(obj("controls", "MobileControls", parent="hud", layer=UI_LAYER,
                       components=[stretch(), comp("MobileControls")]))
    # Held to the screen's corners and top edge, so that wider and squarer screens than the
    # 16:9 design keep them there.
    objects.append(label("coins", "hud", "0", 200, -60, 300, 80, 48, name="Coins", anchor=(0, 1)))
    objects.append(label("level-no", "hud", "LEVEL", 0, -60, 400, 80, 48, name="LevelNumber",
                         anchor=(0.5, 1)))
    objects.append(obj("kills", "KillCount", parent="hud", layer=UI_LAYER,
                       components=[rect(0, -130, 500, 60, (0.5, 1)),
                                   comp("Text", text="", fontSize=36), comp("KillCountLabel")]))
    objects += button("pause", "hud", "II", -100, -80, [call("level", "InGamelevleGreen", "Pause_button")],
                      w=120, h=120, name="PauseButton", anchor=(1, 1))

    objects.append(panel("pause-dialog", "canvas", name="PauseDialog"))
    objects.append(label("pause-title", "pause-dialog", "PAUSED", 0, 250, 800, 120, 72, name="Title"))
    objects += button("resume", "pause-dialog", "Resume", 0, 60,
                      [call("level", "InGamelevleGreen", "Resume_Pause")], name="ResumeButton")
    objects += button("pause-restart", "pause-dialog", "Restart", 0, -80,
                      [call("level", "InGamelevleGreen", "Restrat_levelMode")], name="RestartButton")
    objects += button("pause-menu", "pause-dialog", "Menu", 0, -220,
                      [call("level", "InGamelevleGreen", "Menu")], name="MenuButton")

    objects.append(panel("over-dialog", "canvas", colour=(0.4, 0, 0, 0.7), name="GameOverDialog"))
    objects.append(label("over-title", "over-dialog", "GAME OVER", 0, 250, 800, 120, 72, name="Title"))
    objects += button("over-restart", "over-dialog", "Restart", 0, 0,
                      [call("level", "InGamelevleGreen", "Restrat_levelMode")], name="RestartButton")
    objects += button("over-menu", "over-dialog", "Menu", 0, -140,
                      [call("level", "InGamelevleGreen", "Menu")], name="MenuButton")

    objects.append(panel("cleared-dialog", "canvas", colour=(0, 0.3, 0, 0.7), name="ClearedDialog"))
    objects.append(label("cleared-title", "cleared-dialog", "LEVEL CLEARED", 0, 250, 900, 120, 72,
                         name="Title"))
    objects += button("next", "cleared-dialog", "Next Level", 0, 0,
                      [call("level", "InGamelevleGreen", "Next_LevelMode")], name="NextButton")
    objects += button("cleared-menu", "cleared-dialog", "Menu", 0, -140,
                      [call("level", "InGamelevleGreen", "Menu")], name="MenuButton")
    objects.append(label("stars", "canvas", "* * *", 0, 380, 600, 100, 80, active=False, name="Stars"))

    objects.append(panel("loading", "canvas", colour=(0, 0, 0, 1), name="LoadingScreen"))
    objects.append(label("loading-title", "loading", "Loading...", 0, 120, 800, 100, 56, name="Title"))
    objects.append(obj("bar", "ProgressBar", parent="loading", layer=UI_LAYER,
                       components=[rect(0, 0, 900, 40), comp("Image", color=[0.9, 0.7, 0.1, 1],
                                                               fillAmount=0)]))
    objects.append(label("percent", "loading", "0%", 0, -80, 300, 80, 40, name="Percent"))

    objects.append(obj("level", "LevelController", components=[
        comp("InGamelevleGreen",
             UiInGame=ref("hud"),
             cars=[{"prefab": "Car Bull"}, {"prefab": "Car Truck"}, {"prefab": "Car Buggy"}],
             targetPos=ref("spawn"),
             clearedObjects=[ref("stars")],
             clearedObjectsoff=[ref("pause-dialog")],
             PauseObjects=[ref("pause-dialog")],
             LoadingObject=ref("loading"),
             ProgressBar=ref("bar", "Image"),
             progressTextl=ref("percent", "Text"),
             Dialog_Over=ref("over-dialog"),
             Dialog_Oversoff=[ref("pause-dialog")],
             Dialog_Cleared=ref("cleared-dialog"),
             coinz=ref("coins", "Text"),
             Level_no=ref("level-no", "Text")),
    ]))
    objects.append(obj("spawner", "WaveSpawner", components=[
        comp("Level1",
             enemies=[{"prefab": "Zombie Brute"}, {"prefab": "Zombie Runner"}, {"prefab": "Zombie Walker"}],
             points=[ref(f"point-{i}") for i in range(12)],
             runTime=2),
    ]))
    # After the level controller, so that the character it spawns exists when the camera starts;
    # obstacles between the camera and the car turn see-through.
    objects.append(obj("camera", "Main Camera", tag="MainCamera", position=[0, 12, -18],
                       rotation=[30, 0, 0], components=[
                           comp("Camera", backgroundColor=list(sky_colour)),
                           comp("PlayerCameraBinder"),
                           comp("TouchInput"),
                           comp("ARPGFollowCameraController", fadeObjects=True,
                                layersToTransparent=[SCENERY_LAYER], alpha=0.35),
                       ]))
    return {"comment": f"The {map_name} map. Written by tools/make_level_scenes.py.", "objects": objects}


def car(name, size, mass, colour):
    return {"comment": f"A playable character. Written by tools/make_level_scenes.py.", "objects": [
        obj("root", name, tag="Player", components=[
            comp("Rigidbody", mass=mass),
            comp("BoxCollider", size=size),
            comp("VehicleController"),
            comp("PlayerHealth", maxHealth=100),
        ]),
        obj("body", "Body", parent="root", scale=size,
            components=[comp("MeshRenderer", mesh="cube", color=list(colour))]),
        obj("attack", "AttackVolume", parent="root", position=[0, 0, size[2] / 2 + 0.4], components=[
            comp("BoxCollider", isTrigger=True, size=[size[0] + 0.4, size[1], 1.2]),
            comp("BullAttackHit", controller=ref("root", "VehicleController")),
        ]),
    ]}


def zombie(name, health, speed, damage, radius, colour):
    return {"comment": f"A creature template. Written by tools/make_level_scenes.py.", "objects": [
        obj("root", name, tag="Enemy", components=[
            comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("CapsuleCollider", radius=radius, height=1.8, center=[0, 0.9, 0]),
            comp("CreatureAI", maxHealth=health, speed=speed, attackDamage=damage, deathType=1),
        ]),
        obj("body", "Body", parent="root", position=[0, 0.9, 0],
            scale=[radius * 2, 1.8, radius * 2],
            components=[comp("MeshRenderer", mesh="capsule", color=list(colour))]),
    ]}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(ROOT, "scenes", "level_dry.json"),
          level_scene("dry", (0.8, 0.7, 0.45, 1), (0.55, 0.75, 0.95, 1), (0.55, 0.4, 0.3, 1),
                      [(12, 8, 4, 4), (-14, -6, 6, 3), (6, -16, 3, 8), (-8, 14, 8, 2)],
                      animals=[(40, 40)]))
    write(os.path.join(ROOT, "scenes", "level_snow.json"),
          level_scene("snowy", (0.95, 0.97, 1.0, 1), (0.75, 0.8, 0.88, 1), (0.45, 0.55, 0.65, 1),
                      [(10, -10, 5, 5), (-12, 10, 3, 9), (0, 18, 10, 2), (-16, -12, 4, 4)]))
    write(os.path.join(ROOT, "prefabs", "Car Bull.json"), car("Car Bull", [2.0, 1.0, 4.2], 900, (0.85, 0.15, 0.1, 1)))
    write(os.path.join(ROOT, "prefabs", "Car Truck.json"), car("Car Truck", [2.4, 1.4, 5.0], 1400, (0.15, 0.35, 0.8, 1)))
    write(os.path.join(ROOT, "prefabs", "Car Buggy.json"), car("Car Buggy", [1.7, 0.8, 3.4], 600, (0.95, 0.8, 0.1, 1)))
    write(os.path.join(ROOT, "prefabs", "Zombie Walker.json"), zombie("Zombie Walker", 20, 2.0, 5, 0.4, (0.35, 0.6, 0.3, 1)))
    write(os.path.join(ROOT, "prefabs", "Zombie Runner.json"), zombie("Zombie Runner", 20, 4.5, 4, 0.35, (0.6, 0.65, 0.25, 1)))
    write(os.path.join(ROOT, "prefabs", "Zombie Brute.json"), zombie("Zombie Brute", 40, 1.5, 12, 0.55, (0.3, 0.4, 0.35, 1)))


if __name__ == "__main__":
    main()
