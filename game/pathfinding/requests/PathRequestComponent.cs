using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    public enum ModifierPass
    {
        BeforeSearch = 0,
        RawResult = 1,
        PostProcess = 2,
    }

    // The door through which a moving object asks for paths. One request is current at a time: a new
    // one supersedes the previous, which then never calls back. The component holds its current path,
    // so a pooled path is not recycled while the component may still read it.
    public class PathRequestComponent : MonoBehaviour
    {
        const string kSupersededNote = "Superseded by a newer request of ";

        public EndpointAdjuster endpointModifier = new EndpointAdjuster();
        public TagMaskPair requestTagMask = new TagMaskPair(-1, -1);
        public int[] perTagPenalties = new int[32];
        public PathCompletedHandler persistentCallback;
        public PathCompletedHandler beforeSearchHook;
        public PathCompletedHandler rawResultHook;
        public PathCompletedHandler postProcessHook;
        public Path currentPath;
        public PathCompletedHandler requestCallback;
        public int lastPathId;
        public NavNode lastStartNode;
        public NavNode lastEndNode;
        public NavNode[] lastNodePath;
        public Vector3[] lastVectorPath;
        public List<IPathPostProcessor> modifiers = new List<IPathPostProcessor>();
        public bool drawGizmos = true;
        public bool drawNodePath;
        bool destroyed;

        void Awake() { endpointModifier.Attach(this); }

        void OnDestroy()
        {
            destroyed = true;
            endpointModifier.Detach(this);
            SetCurrentPath(null);
        }

        public Path StartPath(Vector3 start, Vector3 end) { return StartPath(start, end, null, -1); }

        public Path StartPath(Vector3 start, Vector3 end, PathCompletedHandler callback)
        {
            return StartPath(start, end, callback, -1);
        }

        public Path StartPath(Vector3 start, Vector3 end, PathCompletedHandler callback, int graphMask)
        {
            return StartPath(NewPathFromPool(start, end), callback, graphMask);
        }

        // Every search considers all graphs; the mask is taken for the callers that pass one.
        public Path StartPath(Path path, PathCompletedHandler callback, int graphMask)
        {
            path.allowedTags = requestTagMask.searchTags;
            path.SetTagCosts(perTagPenalties);
            if (currentPath != null && !currentPath.searchDone && currentPath.pathNumber == lastPathId)
                currentPath.Cancel(kSupersededNote + gameObject.name);
            SetCurrentPath(path);
            path.onComplete = (PathCompletedHandler)System.Delegate.Combine(path.onComplete,
                                                                            (PathCompletedHandler)HandleFinishedPath);
            requestCallback = callback;
            if (path.startNodeHint == null)
                path.startNodeHint = lastStartNode;
            if (path.targetNodeHint == null)
                path.targetNodeHint = lastEndNode;
            lastPathId = path.pathNumber;
            ApplyModifierPass(ModifierPass.BeforeSearch, path);
            PathfindingEngine.SubmitPath(path);
            return path;
        }

        void SetCurrentPath(Path path)
        {
            Path previous = currentPath;
            currentPath = path;
            if (path != null)
                path.Hold();
            if (previous != null)
                previous.Release();
        }

        public Path NewPathFromPool(Vector3 start, Vector3 end)
        {
            Path path = PathfindingEngine.TakePooledPath();
            path.Restart(start, end, null);
            return path;
        }

        public Path CurrentRequest() { return currentPath; }

        public bool IsRequestFinished() { return currentPath == null || currentPath.IsFinished(); }

        public void AttachModifier(IPathPostProcessor modifier)
        {
            if (modifiers == null)
                modifiers = new List<IPathPostProcessor>(1);
            modifiers.Add(modifier);
        }

        public bool DetachModifier(IPathPostProcessor modifier)
        {
            return modifiers != null && modifiers.Remove(modifier);
        }

        public void HandleFinishedPath(Path path) { HandleFinishedPath(path, true, true); }

        public void HandleFinishedPath(Path path, bool runModifiers, bool sendCallbacks)
        {
            if (destroyed || path == null || path != currentPath)
                return;
            lastStartNode = path.startNode;
            lastEndNode = path.targetNode;
            if (!path.failed && runModifiers)
            {
                ApplyModifierPass(ModifierPass.RawResult, path);
                ApplyModifierPass(ModifierPass.PostProcess, path);
            }
            if (!sendCallbacks)
                return;
            if (requestCallback != null)
                requestCallback(path);
            if (persistentCallback != null)
                persistentCallback(path);
            lastNodePath = path.nodes;
            lastVectorPath = path.points;
        }

        public void ApplyModifierPass(ModifierPass pass, Path path)
        {
            SortModifiers();
            PathCompletedHandler hook = pass == ModifierPass.BeforeSearch  ? beforeSearchHook
                                        : pass == ModifierPass.RawResult   ? rawResultHook
                                        : pass == ModifierPass.PostProcess ? postProcessHook
                                                                           : null;
            if (hook != null)
                hook(path);
            if (modifiers == null || modifiers.Count == 0)
                return;
            PathDataFlags previousOutput = PathDataFlags.Any;
            IPathPostProcessor previous = null;
            // A pass may run script code that changes the list; it walks a copy.
            foreach (IPathPostProcessor modifier in modifiers.ToArray())
            {
                var component = modifier as PathPostProcessorComponent;
                if (component != null && !component.enabled)
                    continue;
                switch (pass)
                {
                case ModifierPass.BeforeSearch: modifier.PreProcess(path); break;
                case ModifierPass.RawResult: modifier.ProcessSearchResult(path); break;
                case ModifierPass.PostProcess:
                    PathDataFlags handedOver = PathDataConverter.Convert(path, previousOutput, modifier.AcceptedData);
                    if (handedOver != PathDataFlags.Nothing)
                    {
                        modifier.Process(path, handedOver);
                        previousOutput = modifier.ProducedData;
                    }
                    else
                    {
                        Debug.Log("Path post-processing stops: " + modifier.GetType().Name +
                                  " cannot take the output of " +
                                  (previous != null ? previous.GetType().Name : "the search"));
                        previousOutput = PathDataFlags.Nothing;
                    }
                    break;
                }
                previous = modifier;
                if (previousOutput == PathDataFlags.Nothing)
                    return;
            }
        }

        // A stable bubble sort, highest priority first: equal priorities keep their registration order.
        void SortModifiers()
        {
            if (modifiers == null)
                return;
            bool swapped = true;
            while (swapped)
            {
                swapped = false;
                for (int i = 0; i + 1 < modifiers.Count; i++)
                {
                    if (modifiers[i].Priority < modifiers[i + 1].Priority)
                    {
                        IPathPostProcessor first = modifiers[i];
                        modifiers[i] = modifiers[i + 1];
                        modifiers[i + 1] = first;
                        swapped = true;
                    }
                }
            }
        }

        public IEnumerator StartPathNextFrame(Path path)
        {
            yield return 0;
            ApplyModifierPass(ModifierPass.BeforeSearch, path);
            PathfindingEngine.SubmitPath(path);
        }

        static readonly Color kNodePathColor = new Color(0.7f, 0.5f, 0.1f, 0.5f);

        // The last path: its nodes joined when asked for, then its points in green.
        public void OnDrawGizmos()
        {
            if (lastNodePath == null || !drawGizmos)
                return;
            if (drawNodePath)
            {
                Gizmos.color = kNodePathColor;
                for (int i = 1; i < lastNodePath.Length; i++)
                    Gizmos.DrawLine(lastNodePath[i - 1].worldPosition, lastNodePath[i].worldPosition);
            }
            if (lastVectorPath == null)
                return;
            Gizmos.color = Color.green;
            for (int i = 1; i < lastVectorPath.Length; i++)
                Gizmos.DrawLine(lastVectorPath[i - 1], lastVectorPath[i]);
        }
    }
}
