using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    [TestFixture]
    public class WindAndColliderTests
    {
        [Test]
        public void AWindZoneHasItsDefaultsAndKeepsWhatIsSet()
        {
            var gameObject = new GameObject("Wind", typeof(WindZone));
            var wind = gameObject.GetComponent<WindZone>();
            Assert.AreEqual(WindZoneMode.Directional, wind.mode);
            Assert.AreEqual(new[] { 20f, 1f, 1f, 0.5f, 0.01f },
                            new[] { wind.radius, wind.windMain, wind.windTurbulence, wind.windPulseMagnitude,
                                    wind.windPulseFrequency });
            wind.mode = WindZoneMode.Spherical;
            wind.radius = 5f;
            wind.windMain = 2f;
            wind.windTurbulence = 0.25f;
            wind.windPulseMagnitude = 3f;
            wind.windPulseFrequency = 0.5f;
            Assert.AreEqual(WindZoneMode.Spherical, wind.mode);
            Assert.AreEqual(new[] { 5f, 2f, 0.25f, 3f, 0.5f },
                            new[] { wind.radius, wind.windMain, wind.windTurbulence, wind.windPulseMagnitude,
                                    wind.windPulseFrequency });
            Object.DestroyImmediate(gameObject);
        }

        [Test]
        public void ATerrainColliderNamesItsTerrainData()
        {
            var data = new TerrainData();
            var gameObject = new GameObject("Ground", typeof(TerrainCollider));
            var collider = gameObject.GetComponent<TerrainCollider>();
            Assert.IsNull(collider.terrainData);
            collider.terrainData = data;
            Assert.AreSame(data, collider.terrainData);
            collider.terrainData = null;
            Assert.IsNull(collider.terrainData);
            Object.DestroyImmediate(gameObject);
            Object.DestroyImmediate(data);
        }
    }
}
