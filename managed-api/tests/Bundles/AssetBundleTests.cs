using System.Collections;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Bundles
{
    // Bundles from downloads, memory and files as scripts load them, and their assets by name and
    // type. The packed bundle holds two text assets under "Assets/Notes.txt", one under
    // "Assets/Readme.txt" (the main asset) and the game object "Crate"; the raw and LZMA files pack
    // it under different file names, so both may be loaded at once.
    [TestFixture]
    public class AssetBundleTests
    {
        static string TextOf(Object asset)
        {
            TextAsset text = asset as TextAsset;
            return text != null ? text.text : null;
        }

        // What a coroutine saw of a download and of the loads it made from its bundle.
        class Seen
        {
            public bool downloadDone;
            public bool sameBundleTwice;
            public string byName, asComponent, mainAsset, asyncAsset, asyncAgain;
            public bool requestQueued, requestDoneAfterYield;
            public float requestProgress;
            public int allTexts;
            public bool contains, containsOther;
        }

        static IEnumerator DownloadAndLoad(string file, Seen seen)
        {
            var www = new WWW(BundlePlayer.Url(file));
            yield return www;
            seen.downloadDone = www.isDone;
            AssetBundle bundle = www.assetBundle;
            seen.sameBundleTwice = bundle != null && bundle == www.assetBundle;

            AssetBundleRequest request = bundle.LoadAsync("assets/notes.txt", typeof(TextAsset));
            seen.requestQueued = !request.isDone;
            yield return request;
            seen.requestDoneAfterYield = request.isDone;
            seen.requestProgress = request.progress;
            seen.asyncAsset = TextOf(request.asset);
            seen.asyncAgain = TextOf(request.asset);

            seen.byName = TextOf(bundle.Load("ASSETS/notes.txt", typeof(TextAsset)));
            Transform crate = bundle.Load("Assets/Crate.prefab", typeof(Transform)) as Transform;
            seen.asComponent = crate != null ? crate.gameObject.name : null;
            seen.mainAsset = TextOf(bundle.mainAsset);
            seen.allTexts = bundle.LoadAll(typeof(TextAsset)).Length;
            seen.contains = bundle.Contains("assets/README.txt");
            seen.containsOther = bundle.Contains("assets/none.txt");

            bundle.Unload(true);
            www.Dispose();
        }

        [Test]
        public void ADownloadedBundleLoadsAssetsByNameAndTypeAtOnceAndInTheBackground()
        {
            foreach (string file in new[] { "assets-raw", "assets-lzma" })
            {
                var seen = new Seen();
                Assert.IsTrue(BundlePlayer.RunCoroutine(DownloadAndLoad(file, seen)), file);
                Assert.IsTrue(seen.downloadDone, "the coroutine goes on once the download is done");
                Assert.IsTrue(seen.sameBundleTwice, "a download makes its bundle once");
                Assert.AreEqual("the notes", seen.byName, "the first entry of the name, whatever its case");
                Assert.AreEqual("Crate", seen.asComponent, "a game object asked for as a component");
                Assert.AreEqual("read me first", seen.mainAsset);
                Assert.AreEqual(3, seen.allTexts);
                Assert.IsTrue(seen.contains);
                Assert.IsFalse(seen.containsOther);
                Assert.IsTrue(seen.requestQueued, "nothing of the asset was loaded yet");
                Assert.IsTrue(seen.requestDoneAfterYield);
                Assert.AreEqual(1.0f, seen.requestProgress);
                Assert.AreEqual("the notes", seen.asyncAsset);
                Assert.AreEqual("the notes", seen.asyncAgain, "the asset loads again at each read");
            }
        }

        static IEnumerator FromMemory(byte[] bytes, AssetBundleCreateRequest[] made)
        {
            made[0] = AssetBundle.CreateFromMemory(bytes);
            yield return made[0];
        }

        [Test]
        public void BundlesComeFromMemoryAndFromPlainFiles()
        {
            var made = new AssetBundleCreateRequest[1];
            Assert.IsTrue(
                BundlePlayer.RunCoroutine(FromMemory(File.ReadAllBytes(BundlePlayer.PathOf("assets-lzma")), made)));
            Assert.IsTrue(made[0].isDone);
            AssetBundle fromMemory = made[0].assetBundle;
            Assert.IsNotNull(fromMemory, "the request's bundle once it is done");
            Assert.AreEqual("read me first", TextOf(fromMemory.mainAsset));

            AssetBundle fromFile = AssetBundle.CreateFromFile(BundlePlayer.PathOf("assets-raw"));
            Assert.IsNotNull(fromFile, "another file name than the memory bundle's");
            Assert.AreEqual("the notes", TextOf(fromFile.Load("assets/notes.txt")));

            BundlePlayer.TakeLog();
            Assert.IsNull(AssetBundle.CreateFromFile(BundlePlayer.PathOf("assets-raw")));
            Assert.IsNull(AssetBundle.CreateFromFile(BundlePlayer.PathOf("assets-lzma")));
            Assert.IsNull(AssetBundle.CreateFromMemory(null));
            var log = BundlePlayer.TakeLog();
            Assert.IsTrue(log.Any(e => e.Contains("can't be loaded because another asset bundle with the same files " +
                                                  "are already loaded")));
            Assert.IsTrue(log.Any(e => e.Contains("was not created with UncompressedAssetBundle flag, expected id " +
                                                  "'ZiruzRaw', got 'ZiruzWeb'")));
            fromMemory.Unload(true);
            fromFile.Unload(true);
            Assert.IsTrue(fromMemory == null && fromFile == null, "unloading destroys the bundles");

            made[0] = AssetBundle.CreateFromMemory(new byte[] { 0x5a, 0x69, 0x72 });
            Assert.IsTrue(made[0].isDone, "refused at once");
            Assert.IsNull(made[0].assetBundle);
            Assert.IsTrue(BundlePlayer.TakeLog().Any(e => e.Contains("Asset bundle is incomplete")));
        }

        [Test]
        public void UnloadingKeepsOrDestroysWhatWasLoaded()
        {
            foreach (bool withObjects in new[] { false, true })
            {
                AssetBundle bundle = AssetBundle.CreateFromFile(BundlePlayer.PathOf("assets-raw"));
                Object notes = bundle.Load("assets/notes.txt", typeof(TextAsset));
                Assert.IsNotNull(notes);
                bundle.Unload(withObjects);
                Assert.IsTrue(bundle == null);
                Assert.AreEqual(withObjects, notes == null, "loaded objects go only with the bundle's objects");
                if (!withObjects)
                {
                    Assert.AreEqual("the notes", TextOf(notes));
                    Object.DestroyImmediate(notes, true);
                }
                Assert.Throws<System.NullReferenceException>(() => bundle.Load("assets/notes.txt"));
            }
        }

        [Test]
        public void ABundleWhoseScriptsDoNotMatchIsRefused()
        {
            BundlePlayer.TakeLog();
            Assert.IsNull(AssetBundle.CreateFromFile(BundlePlayer.PathOf("mismatched")));
            var log = BundlePlayer.TakeLog();
            Assert.IsTrue(
                log.Any(e => e.Contains("AssetBundle loading failed because the Ziruz.Testing.Bundles.Runner " +
                                        "script serialization hash does not match. Supported: 00001234, " +
                                        "loading: 00009999")));
            Assert.IsTrue(
                log.Any(e => e.Contains("couldn't be loaded because it references scripts that are not " +
                                        "compatible with the currently loaded ones. Rebuild the AssetBundle " +
                                        "to fix this error.")));
            AssetBundle matching = AssetBundle.CreateFromFile(BundlePlayer.PathOf("assets-raw"));
            Assert.IsNotNull(matching, "equal hashes and scripts the player lacks pass");
            matching.Unload(true);
        }
    }
}
