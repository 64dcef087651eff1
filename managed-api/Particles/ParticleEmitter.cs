namespace VarurIzorov
{
    // The emitter of a legacy particle group: it creates and holds the particles that the animator
    // on its game object changes and the renderer draws.
    public partial class ParticleEmitter : Component
    {
        public ParticleEmitter() {}

        // A burst of a random count between minEmission and maxEmission.
        public void Emit() { Emit2((int)Random.Range(minEmission, maxEmission)); }

        public void Emit(int count) { Emit2(count); }

        public void Emit(Vector3 pos, Vector3 velocity, float size, float energy, Color color)
        {
            Emit(pos, velocity, size, energy, color, 0.0f, 0.0f);
        }

        public void Emit(Vector3 pos, Vector3 velocity, float size, float energy, Color color, float rotation,
                         float angularVelocity)
        {
            InternalEmitParticleArguments args = new InternalEmitParticleArguments();
            args.pos = pos;
            args.velocity = velocity;
            args.size = size;
            args.energy = energy;
            args.color = color;
            args.rotation = rotation;
            args.angularVelocity = angularVelocity;
            Emit3(ref args);
        }
    }
}
