"""The picture generator (tools/art/art_gen.py) over a small manifest of its own and over the
package: the same inputs give the same bytes, every covered picture and sheet texture at its
manifest size, names the table misses listed, and the families told apart by their pixels."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import cairo

ROOT = os.environ.get("GAME_SOURCE_ROOT", os.path.join(os.path.dirname(__file__), "..", ".."))
GEN = os.path.join(ROOT, "tools", "art", "art_gen.py")

MANIFEST = {
    "pictures": {
        "res/ui/Resources/common_yq/btn_blue.astc": [220, 84],
        "res/img/item_icon/1.astc": [100, 100],
        "res/img/card_avatar_battle/hero1.astc": [160, 160],
        "res/img/card_avatar_battle/hero2.astc": [160, 160],
        "res/odd/unknown_thing.astc": [40, 40],
    },
    "sheets": {
        "res/img/common_icon/common_icon.plist": {
            "texture": "res/img/common_icon/common_icon.astc",
            "size": [256, 128],
            "frames": {"common_icon/equip_frame_5.astc": [0, 0, 112, 112],
                       "common_icon/mystery.astc": [112, 0, 64, 64]},
        }
    },
}
TABLE = {
    "pictures": [
        {"match": "btn", "family": "button"},
        {"match": "/item_icon/", "family": "icon"},
        {"match": "card_avatar", "family": "portrait"},
        {"match": "frame", "family": "border"},
    ],
    "skeletons": [{"match": "^res/spine/hero/", "family": "hero"}],
}
SKELETON = {"bounds": [-80, 0, 160, 220], "animations": {"stand": {"duration": 1.0}}}


def pixel(surface, x, y):
    """(r, g, b, a) of a pixel of an ARGB32 surface, colours unpremultiplied."""
    data = surface.get_data()
    i = y * surface.get_stride() + x * 4
    b, g, r, a = data[i], data[i + 1], data[i + 2], data[i + 3]
    if a == 0:
        return (0, 0, 0, 0)
    return (r * 255 // a, g * 255 // a, b * 255 // a, a)


class Fixture:
    def __init__(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        os.makedirs(os.path.join(root, "res/art"))
        os.makedirs(os.path.join(root, "res/spine/hero/hero1"))
        os.makedirs(os.path.join(root, "res/config/common"))
        with open(os.path.join(root, "res/manifest.json"), "w") as f:
            json.dump(MANIFEST, f)
        with open(os.path.join(root, "res/art/families.json"), "w") as f:
            json.dump(TABLE, f)
        with open(os.path.join(root, "res/spine/hero/hero1/hero1.json"), "w") as f:
            json.dump(SKELETON, f)
        with open(os.path.join(root, "res/config/common/item.json"), "w") as f:
            json.dump({"1": {"itemQuality": 5, "itemIcon": "item_icon/1"}}, f)
        self.root = root

    def run(self, out, *extra):
        return subprocess.run([sys.executable, GEN, "--root", self.root, "--out", out, *extra],
                              capture_output=True, text=True, check=False)


class ArtGenTest(unittest.TestCase):
    @classmethod
    def tearDownClass(cls):
        cls.fixture.dir.cleanup()

    @classmethod
    def setUpClass(cls):
        cls.fixture = Fixture()
        cls.out = os.path.join(cls.fixture.root, "out1")
        cls.result = cls.fixture.run(cls.out)

    def load(self, name):
        return cairo.ImageSurface.create_from_png(os.path.join(self.out, name))

    def test_runs_and_counts(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertIn("2 names not covered", self.result.stdout)

    def test_the_same_inputs_give_the_same_bytes(self):
        again = os.path.join(self.fixture.root, "out2")
        self.assertEqual(self.fixture.run(again).returncode, 0)
        for folder, _, files in os.walk(self.out):
            for file in files:
                first = os.path.join(folder, file)
                second = os.path.join(again, os.path.relpath(first, self.out))
                with open(first, "rb") as a, open(second, "rb") as b:
                    self.assertEqual(a.read(), b.read(), file)

    def test_pictures_and_sheets_at_their_manifest_sizes(self):
        for path, (w, h) in MANIFEST["pictures"].items():
            png = os.path.join(self.out, path.rsplit(".", 1)[0] + ".png")
            if "unknown" in path:
                self.assertFalse(os.path.exists(png))
                continue
            s = cairo.ImageSurface.create_from_png(png)
            self.assertEqual((s.get_width(), s.get_height()), (w, h), path)
        sheet = self.load("res/img/common_icon/common_icon.png")
        self.assertEqual((sheet.get_width(), sheet.get_height()), (256, 128))
        figure = self.load("res/spine/hero/hero1/hero1.png")
        self.assertEqual((figure.get_width(), figure.get_height()), (160, 220))

    def test_uncovered_names_are_listed(self):
        with open(os.path.join(self.out, "uncovered.txt")) as f:
            names = f.read().split()
        self.assertEqual(names, ["res/odd/unknown_thing.astc",
                                 "res/img/common_icon/common_icon.plist:common_icon/mystery.astc"])

    def test_families_by_their_pixels(self):
        button = self.load("res/ui/Resources/common_yq/btn_blue.png")
        self.assertEqual(pixel(button, 0, 0)[3], 0, "a button's corner is clear")
        r, g, b, a = pixel(button, 110, 60)
        self.assertTrue(a == 255 and b > r and b > g, "a blue button is blue")
        icon = self.load("res/img/item_icon/1.png")
        r, g, b, a = pixel(icon, 50, 2)
        self.assertTrue(r > 200 and 120 < g < 200 and b < 100, "quality 5 frames in orange")
        one = self.load("res/img/card_avatar_battle/hero1.png")
        two = self.load("res/img/card_avatar_battle/hero2.png")
        self.assertNotEqual(bytes(one.get_data()), bytes(two.get_data()))
        sheet = self.load("res/img/common_icon/common_icon.png")
        self.assertEqual(pixel(sheet, 56, 56)[3], 0, "a border leaves the icon under it seen")
        self.assertEqual(pixel(sheet, 150, 30)[3], 0, "an uncovered frame stays empty")

    def test_a_bad_table_is_one_line(self):
        bad = os.path.join(self.fixture.root, "bad.json")
        with open(bad, "w") as f:
            json.dump({"pictures": [{"match": "x", "family": "teapot"}], "skeletons": []}, f)
        result = self.fixture.run(os.path.join(self.fixture.root, "out3"), "--families", bad)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.strip().count("\n"), 0)
        self.assertIn("teapot", result.stderr)


class PackageTableTest(unittest.TestCase):
    def test_every_family_of_the_package_table_is_known(self):
        with tempfile.TemporaryDirectory() as out:
            result = subprocess.run([sys.executable, GEN, "--root", ROOT, "--out", out],
                                    capture_output=True, text=True, check=False)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, "uncovered.txt")) as f:
                names = f.read().split()
        missing = [n for n in names if "placeholder" not in n and "weizhi_avatar" not in n and
                   not n.startswith("res/font/")]
        self.assertEqual(missing, [], "pictures of the package without a family")


if __name__ == "__main__":
    unittest.main()
